#pragma once

#include "common/file_places.h"
#include "common/play_state.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace qub {

// Day names: column 0 English, column 1 Japanese; row 0 is Sunday.
inline constexpr std::array<std::array<const char16_t*, 2>, 7> kDayNames = {{
    {u"Sun", u"日"},
    {u"Mon", u"月"},
    {u"Tue", u"火"},
    {u"Wed", u"水"},
    {u"Thu", u"木"},
    {u"Fri", u"金"},
    {u"Sat", u"土"},
}};

// Priority classes by item of the priority menu: high, normal, low.
inline constexpr std::array<int, 3> kPriorityClasses = {128, 32, 64};

// Events whose face and text come from the skin ("#error", "#play", "#pause", "#stop").
inline constexpr int kEventError = 0;
inline constexpr int kEventPlay = 1;
inline constexpr int kEventPause = 2;
inline constexpr int kEventStop = 3;

// The one record of shared fields of the player. Owned by the application object and handed by
// reference to the windows and controllers that need it. Flags keep the values the rest of the
// program compares against (-1 or 1 for true, 0 for false) as each comment says.
struct PlayerState {
    // --- program-wide values ---
    FilePlaces places;              // the program folder and where the files the program writes go
    QString path_separator;         // "" at the file-system root, else "/"
    int started_with_files = 0;     // 1 when the command line named something
    QStringList command_line_files; // in order; their count is the list's size
    int repeat_index = 0;
    int loading_flag = 0; // 1 while the main window is built or a skin loads
    int mixer_device_index = 0;
    int weekday_language = 0; // 0 English, 1 Japanese day names
    int hour_style = 0;       // 0 24-hour, 1 12-hour
    std::array<int, 9> media_association_flags{};
    std::array<int, 3> system_association_flags{}; // skin file, skin package, ZIP archive
    int association_loading = 0;                   // -1 while settings set the boxes
    int tray_icon_present = 0;                     // -1 once the tray icon exists
    int message_box_result = 0;                    // last button value of msgboxF

    // --- main-window fields ---
    PlayState play_state = PlayState::Stopped;
    QString current_file;      // settings line 10
    QString current_file_name; // settings line 11
    int current_index = 0;
    int playlist_mode = 0;
    qint64 track_length = 0;
    int seek_drag_flag = 0;    // -1 while the seek knob is dragged
    int movie_window_flag = 0; // mirrored in fm5l
    int rewind_hold_flag = 0;
    int wind_hold_flag = 0;
    QPoint restore_position; // twips; where the main window was when last minimised
    int resize_guard = 0;
    int main_shaping_off = 0;
    int movie_shaping_off = 0;
    QString speech_text;
    int speech_position = 0;
    int speech_busy = 0; // 1 while the writer bunm runs
    // The animation sequence and the sequence table live in the face animator (skin/).

    QString skin_file_path; // settings line 1
    QString skin_file_name; // settings line 9
    int skin_changed_flag = 0;
    QString skin_version_text;
    std::array<QString, 4> event_texts; // by kEventError, kEventPlay, kEventPause, kEventStop
    std::array<QString, 4> event_faces;
    std::array<QString, 2> time_texts;
    QString time_face;
    std::array<QString, 2> date_texts;
    QString date_face;
    std::array<QString, 5> adjust_texts;
    int time_flag = 0;
    bool stick_to_bottom = false; // the skin keeps the window on the bottom edge
    QStringList tag_fields;
    QString midi_title;
    QString mci_pl_caption = QStringLiteral("再生"); // pop-up item: "再生" or "一時停止"
    bool mci_st_enabled = false;                     // pop-up item "停止"

    // --- hidden state cells of the main window ---
    int playlist_last_index = 0; // plstz
    int full_screen_flag = 0;    // fullg
    int lyrics_mark = 0;         // Label2
};

} // namespace qub
