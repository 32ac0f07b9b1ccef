#pragma once

#include "common/file_places.h"
#include "common/play_state.h"

#include <QString>
#include <QStringList>
#include <array>

namespace qub {

// The program folder, the places of the files the program writes and the command line.
// Set at start-up by the application; read by the rest.
struct ProgramState {
    FilePlaces places;
    QString path_separator;          // "" at the file-system root, else "/"
    bool started_with_files = false; // the command line named something
    QStringList command_line_files;  // in order; their count is the list's size
};

// The options the settings file keeps for the clock words, the mixer, the associations and
// the window shapes.
// Written by the settings reader and the option window.
struct OptionState {
    int mixer_device_index = 0;
    int weekday_language = 0; // 0 English, 1 Japanese day names
    int hour_style = 0;       // 0 24-hour, 1 12-hour
    std::array<int, 9> media_association_flags{};
    std::array<int, 3> system_association_flags{}; // skin file, skin package, ZIP archive
    bool association_loading = false;              // while settings set the boxes
    int main_shaping_off = 0;  // 1: the main window is not cut along the mask colour
    int movie_shaping_off = 0; // 1: nor is the movie window's frame
};

// What is loaded and how it plays. Kept by the transport, the track changes, the seek bar and the
// playlist (playback/, playlist/); the rest reads it.
struct PlaybackState {
    PlayState play_state = PlayState::Stopped;
    QString current_file;      // settings line 10
    QString current_file_name; // settings line 11
    int current_index = 0;
    int playlist_last_index = 0; // plstz
    bool playlist_mode = false;  // the loaded file came as an entry of a playlist
    int repeat_index = 0;
    qint64 track_length = 0;
    bool seek_drag_flag = false;                     // while the seek knob is dragged
    QString mci_pl_caption = QStringLiteral("再生"); // pop-up item: "再生" or "一時停止"
    bool mci_st_enabled = false;                     // pop-up item "停止"
};

// What is known about the loaded track beyond its sound: tags and the lyrics window (info/).
struct TrackInfoState {
    QStringList tag_fields;
    QString midi_title;
    bool lyrics_mark = false; // Label2: while the lyrics window shows
};

// The speech area's line: written by the speech writer (skin/) as it speaks, and set as the
// line the next load will say.
struct SpeechState {
    QString text;
    int position = 0;
    bool busy = false; // while the writer bunm runs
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
    int time_flag = 0;
    bool stick_to_bottom = false; // the skin keeps the window on the bottom edge
};

// The player's shared state, one owner (the application) for the whole, one record per
// subsystem. Classes take the record they touch. The cells of the windows are not here: they
// belong to app/ (app/window_cells.h).
struct PlayerState {
    ProgramState program;
    OptionState options;
    PlaybackState playback;
    TrackInfoState info;
    SpeechState speech;
    SkinState skin;
};

} // namespace qub
