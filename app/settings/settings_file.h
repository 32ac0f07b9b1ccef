#pragma once

#include <QString>
#include <array>

namespace qub {

// config.ini: 39 lines beside the executable. Lines 1 to 11 are whole lines (texts and window
// places in twips); lines 12 to 39 hold one value each, named by their line number below.
inline constexpr int kSettingsLineCount = 39;
inline constexpr int kFirstValueLine = 12;

enum SettingsLine : int {
    kAlwaysOnTopLine = 12,    // "常に手前に表示"
    kAutoPlayLine = 13,       // "ロード後自動再生"
    kRepeatLine = 14,         // "リピート再生"
    kTextAtOnceLine = 15,     // "文章を一瞬で表示する"
    kKeepAspectLine = 16,     // "縦横比を保つ"
    kMainShapingOffLine = 17, // "メインフォームの透過機能無効"
    kMovieShapingOffLine = 18,
    kExtensionFilterLine = 19, // "無効な拡張子を認識しない （複数登録時）"
    kSmoothingLine = 20,       // "スムージング"
    kZipFolderLine = 21,    // ZIP dialog: "ファイルと同名のフォルダを作成する。"
    kRepeatChoiceLine = 22, // 0 "一曲", otherwise "全曲"
    kKaraokeOffLine = 23,   // "カラオケ無効"
    kKaraokeSpeedLine = 24, // scroll bar, 100 to 200
    kMixerDeviceLine = 25,
    kHourStyleLine = 26,
    kWeekdayLanguageLine = 27,
    kMediaAssociationLine = 28,  // 28 to 36: media association flags [0] to [8]
    kSystemAssociationLine = 37, // 37 to 39: system association flags [0] to [2]
};

// The playlist window's designed width, used until the settings give one.
inline constexpr int kPlaylistDesignedWidth = 7095;

// What the defaults depend on.
struct SettingsEnvironment {
    QString program_folder;
    double screen_width_twips = 0;
    double screen_height_twips = 0;
};

// Every value of config.ini. Values whose window is not built keep what was read, so a run
// writes them back unchanged.
struct Settings {
    QString skin_file_path; // line 1
    int main_left = 0;      // lines 2 to 6: twips
    int main_top = 0;
    int playlist_left = 0;
    int playlist_top = 0;
    int playlist_width = kPlaylistDesignedWidth;
    float option_left = 0; // lines 7 and 8
    float option_top = 0;
    QString skin_file_name;    // line 9
    QString current_file;      // line 10
    QString current_file_name; // line 11 as read; written from line 10
    std::array<int, kSettingsLineCount - kFirstValueLine + 1> values{}; // lines 12 to 39

    int& value(int line) { return values.at(static_cast<std::size_t>(line - kFirstValueLine)); }
    int value(int line) const {
        return values.at(static_cast<std::size_t>(line - kFirstValueLine));
    }
    bool operator==(const Settings&) const = default;
};

// The controls' designed states and the start places: the main window at a third of the
// screen, the playlist and option windows at the main window's place.
Settings default_settings(const SettingsEnvironment& env);

// The 39 lines, each ended by CR LF; line 11 is the name part of line 10. The text is code page
// 932 when it has every character, else UTF-8 (so no path is lost); readers accept both.
QByteArray encode_settings(const Settings& settings);

// Main window left or top as saved: a window pushed past the left (top) screen edge saves the
// place it had when last minimised, unless that is 0; otherwise its place, rounded.
int saved_window_coordinate(double current_twips, int restore_twips);

} // namespace qub
