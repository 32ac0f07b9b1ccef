#pragma once

#include "common/file_places.h"
#include "common/play_state.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace qub {

// The program folder, the places of the files the program writes and the command line.
// Set at start-up by the application; read by the rest.
struct ProgramState {
    FilePlaces places;
    QString path_separator;          // "" at the file-system root, else "/"
    bool started_with_files = false; // the command line named something
    QStringList command_line_files;  // in order; their count is the list's size
};

// Where the windows are cut along the skin's mask colour.
struct WindowShaping {
    bool main_off = false;  // "メインフォームの透過機能無効"
    bool movie_off = false; // "ムービーフォームの透過機能無効"
};

// The options: what the options dialog's boxes and choices hold and config.ini keeps. Written by
// the settings reader at start-up and by the options dialog (always_on_top also by its menu
// item); always_on_top and smoothing are written through OptionChanges, which tells the parts
// that react. Everyone else reads.
struct OptionState {
    bool always_on_top = false;     // "常に手前に表示"
    bool auto_play = false;         // "ロード後自動再生"
    bool text_at_once = false;      // "文章を一瞬で表示する"
    bool keep_aspect = true;        // "縦横比を保つ"
    bool extension_filter = true;   // "無効な拡張子を認識しない （複数登録時）"
    bool smoothing = true;          // "スムージング"
    bool karaoke_off = false;       // "カラオケ無効"
    int karaoke_speed = 150;        // "カラオケ速度微調整": 100 slow to 200 fast
    WindowShaping shaping;          // in force since the start
    WindowShaping shaping_chosen;   // the dialog's choice, in force from the next start
    bool twelve_hour_clock = false; // "12時間表記" rather than "24時間表記"
    bool japanese_weekdays = false; // "日本語" rather than "英語" day names
    QString time_server;            // "時刻サーバ", chosen or typed; empty: the list's first
    int priority_class = 32;        // "優先度": 128 high, 32 normal, 64 low (idle)
    int mixer_device_index = 0;     // of the chosen audio device, as config.ini keeps it
    QString audio_device;           // the chosen audio device's name, which the number follows
    std::array<bool, 9> media_associations{};
    std::array<bool, 3> system_associations{}; // skin file, skin package, ZIP archive
    bool association_loading = false;          // while the settings set the association boxes
};

// What is loaded and how it plays. Kept by the transport, the track changes, the seek bar and the
// playlist (playback/, playlist/); the rest reads it.
struct PlaybackState {
    PlayState play_state = PlayState::Stopped;
    QString current_file;      // settings line 10
    QString current_file_name; // settings line 11
    int current_index = 0;
    int playlist_last_index = 0; // the applied entry last loaded
    bool playlist_mode = false;  // the loaded file came as an entry of a playlist
    int repeat_index = 0;
    qint64 track_length = 0;
    bool seek_drag_flag = false; // while the seek knob is dragged
};

// What is known about the loaded track beyond its sound: tags and the lyrics window (info/).
struct TrackInfoState {
    // The title the loaded file's tags give: an ID3 version 1 block marked "TAG" or "tag" gives
    // its title field even when that is empty, a later tag's title wins over it. None when the
    // tags name no title (the title rule then takes the MIDI title or the file's name).
    std::optional<QString> tag_title;
    bool lyrics_window_shown = false;
};

// The speech area's line: written by the speech writer (skin/) as it speaks, and set as the
// line the next load will say.
struct SpeechState {
    QString text;
    int position = 0;
    bool busy = false; // while the writer types a line
};

// Events whose face and text come from the skin ("#error", "#play", "#pause", "#stop").
inline constexpr int kEventError = 0;
inline constexpr int kEventPlay = 1;
inline constexpr int kEventPause = 2;
inline constexpr int kEventStop = 3;

// The loaded skin's file and texts: written by the skin loader (skin/), read by the rest.
struct SkinState {
    QString file_path;         // settings line 1
    QString file_name;         // settings line 9
    bool changed_flag = false; // the user chose another skin
    bool loading_flag = false; // while the main window is built or a skin loads
    QString version_text;
    std::array<QString, 4> event_texts; // by kEventError, kEventPlay, kEventPause, kEventStop
    std::array<QString, 4> event_faces;
    std::array<QString, 2> time_texts;
    QString time_face;
    std::array<QString, 2> date_texts;
    QString date_face;
    std::array<QString, 5> adjust_texts;
    bool time_without_length = false; // "#tm_flag=": the number shows the time alone
    bool stick_to_bottom = false;     // the skin keeps the window on the bottom edge
};

// The player's shared state, one owner (the application) for the whole, one record per
// subsystem. Classes take the record they touch. The cells of the windows are not here: they
// belong to app/ (app/main_windows_state.h).
struct PlayerState {
    ProgramState program;
    OptionState options;
    PlaybackState playback;
    TrackInfoState info;
    SpeechState speech;
    SkinState skin;
};

} // namespace qub
