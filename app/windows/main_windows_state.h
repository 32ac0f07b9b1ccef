#pragma once

#include <QPoint>

namespace qub {

// The hidden cells of the player's windows, owned by the application and touched only by app/.
struct MainWindowsState {
    bool movie_window_flag = false; // fm5l: the movie window is in use
    bool full_screen_flag = false;  // fullg: videos show full screen
    bool rewind_hold_flag = false;  // A is held down
    bool wind_hold_flag = false;    // S is held down
    QPoint restore_position;        // twips; where the main window was when last minimised
    bool going_to_tray = false;     // while the main window goes to the tray
    bool tray_icon_present = false; // the tray icon exists
};

} // namespace qub
