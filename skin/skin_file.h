#pragma once

#include "common/player_state.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <optional>
#include <variant>
#include <vector>

// The skin file as data: every directive with its values, in file order. The loader walks
// the list and applies each record as it comes, so a rejected "#system=" stops it where it
// stands and what came before stays applied. Pictures are not decoded here.
namespace qub {

// major × 100 + minor: version 2.00.
inline constexpr int kProgramVersion = 200;

inline constexpr int kMaxTouchAreas = 99;
inline constexpr int kMaxTouchLine = 99;
inline constexpr int kMaxFrames = 255;
inline constexpr int kSequenceCount = 100; // sequence numbers 0 to 99; "#anime=" defines 0 to 9

// A file named by the skin. path is the full path inside the skin folder, or empty when the
// name is empty or would lead out of the skin folder (such a file cannot be loaded).
struct SkinFileRef {
    QString name;
    QString path;
    int line = 0;
};

struct ButtonPictures {
    SkinFileRef normal;
    SkinFileRef pressed;
};

struct RgbColour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// A skin colour: red + 256 × green + 65536 × blue.
RgbColour skin_colour(qint64 value);

// "#system=": the required version.
struct SystemDirective {
    int line = 0;
    QString field; // the whole directive field, for the message
    double required = 0;

    bool rejected() const { return required > kProgramVersion; }
    // The rejection message, e.g. "このスキンは Version2,15 以上専用です。".
    QString message() const;
};
inline constexpr const char16_t* kVersionErrorTitle = u"バージョンエラー";

struct FormDirective { // "#form="
    int line = 0;
    SkinFileRef picture;
};

struct FontDirective { // "#font": font files to install, in order
    int line = 0;
    std::vector<SkinFileRef> fonts;
};

struct AnimeWaitDirective { // "#animewait="
    int line = 0;
    int seconds = 0;
};

// "#repeat=": pictures 0..5 = no repeat, one track, all tracks, each normal then pressed.
struct RepeatDirective {
    int line = 0;
    QPoint position;
    std::array<SkinFileRef, 6> pictures;
};

struct SeekbarDirective { // "#seekbar="
    int line = 0;
    QPoint position;
    SkinFileRef bar;
    ButtonPictures knob;
};

struct TimeFlagDirective { // "#tm_flag="
    int line = 0;
    int value = 0;
};

struct UnderstickDirective { // "#understick"
    int line = 0;
};

struct TouchLine {
    int line = 0;   // where the line field stands in the file
    int number = 0; // 0 to 99
    QString text;   // "\n" already turned into CR LF
    QString face;   // face value as written
};

struct TouchArea {
    QRect rect;
    int kind = 0; // 0 single click, 1 double click
    int line_count = 0;
    std::vector<TouchLine> lines; // in file order
};

struct TouchDirective { // "#touch"
    int line = 0;
    std::vector<TouchArea> areas; // area 1 first
};

struct AdjustDirective { // "#adjust="
    int line = 0;
    std::array<QString, 5> texts;
};

enum class WindowButton { Minimise, Exit, Menu, SkinVersion };

// "#min=", "#exit=", "#menu=", "#vskin=".
struct WindowButtonDirective {
    int line = 0;
    WindowButton button = WindowButton::Minimise;
    ButtonPictures pictures;
    QPoint position;
};

struct StartAnimeDirective { // "#start_anime"
    int line = 0;
    int sequence = 0;
};

struct AnimeDirective { // "#anime="
    int line = 0;
    int sequence = 0;    // 0 to 9
    int frame_count = 0; // 0 to 255 (a count below 1 reads no pictures)
    int interval = 0;    // milliseconds
    QString pause_rule;  // seconds, or "rnd" N
    std::vector<SkinFileRef> frames;
};

struct MovieFrameDirective { // "#mov=": frame pictures 0 to 8
    int line = 0;
    std::array<SkinFileRef, 9> pictures;
};

struct IconDirective { // "#icon="
    int line = 0;
    SkinFileRef icon;
};

struct FaceDirective { // "#face=": face pictures 1 to N
    int line = 0;
    std::vector<SkinFileRef> pictures;
};

// Transport buttons in the order of "#buttonimage" and "#buttonposition".
enum TransportButton { kPlayb, kPauseb, kStopb, kOpenb, kModosib, kSusumib, kTugib, kMaeb };
inline constexpr int kTransportButtonCount = 8;

struct ButtonImageDirective { // "#buttonimage"
    int line = 0;
    std::array<ButtonPictures, kTransportButtonCount> buttons;
};

struct TextDirective { // "#text=": the speech area
    int line = 0;
    QRect rect;
    qint64 colour = 0;
    double font_size = 0;
};

struct NumberDirective { // "#number=": the number display
    int line = 0;
    QRect rect;
    qint64 colour = 0;
    QString font_name;
    double font_size = 0;
};

struct FacePositionDirective { // "#faceposition="
    int line = 0;
    QPoint position;
};

struct ButtonPositionDirective { // "#buttonposition"
    int line = 0;
    std::array<QPoint, kTransportButtonCount> positions;
};

// Numbered as the event texts and faces of the player state.
enum class SkinEvent {
    Error = kEventError,
    Play = kEventPlay,
    Pause = kEventPause,
    Stop = kEventStop
};

struct EventDirective { // "#error", "#play", "#pause", "#stop"
    int line = 0;
    SkinEvent event = SkinEvent::Play;
    QString face;
    QString text;
};

enum class ClockAnnouncement { Time, Date };

struct ClockDirective { // "#time", "#date": texts before and after the reading
    int line = 0;
    ClockAnnouncement which = ClockAnnouncement::Time;
    QString face;
    QString before;
    QString after;
};

struct VersionTextDirective { // "#version"
    int line = 0;
    QString text;
};

struct BeatDirective { // "#beat=": the face value applied on each beat of the music
    int line = 0;
    QString face;
};

struct GoodNightDirective { // "#goodnight": the line said when the sleep timer runs out
    int line = 0;
    QString text;
};

using SkinDirective =
    std::variant<SystemDirective, FormDirective, FontDirective, AnimeWaitDirective, RepeatDirective,
                 SeekbarDirective, TimeFlagDirective, UnderstickDirective, TouchDirective,
                 AdjustDirective, WindowButtonDirective, StartAnimeDirective, AnimeDirective,
                 MovieFrameDirective, IconDirective, FaceDirective, ButtonImageDirective,
                 TextDirective, NumberDirective, FacePositionDirective, ButtonPositionDirective,
                 EventDirective, ClockDirective, VersionTextDirective, BeatDirective,
                 GoodNightDirective>;

int directive_line(const SkinDirective& directive);

// Something worth telling a skin author. A fatal problem stops the loader.
struct SkinProblem {
    int line = 0;
    QString message;
    bool fatal = false;
};

struct ParsedSkin {
    bool is_skin = false; // the first field is the magic "#qubskin"
    std::vector<SkinDirective> directives;
    // Why reading stopped before the end (the file ends inside a directive, a second "#touch",
    // a table limit): a load error once the directives above have been applied.
    std::optional<SkinProblem> load_error;
    // Findings that the loader passes over (misspelt directives, values out of range).
    std::vector<SkinProblem> notes;
};

// Reads skin text. skin_folder is where the file's names resolve.
ParsedSkin parse_skin(const QString& text, const QString& skin_folder);

// The skin folder of a skin file path: the path without its file name, separator kept.
QString skin_folder_of(const QString& skin_file_path);

// Reads a skin file (CP932, or UTF-8 where that is unambiguous); nullopt when it cannot be read.
std::optional<ParsedSkin> read_skin_file(const QString& skin_file_path);

} // namespace qub
