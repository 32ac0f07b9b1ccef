#pragma once

#include "app/input/main_input.h"
#include "app/windows/main_window.h"
#include "app/windows/movie_windows.h"
#include "app/windows/popup_menus.h"
#include "common/player_state.h"
#include "playlist/playlist_window.h"
#include "system/options_dialog.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace qub {

// Where "位置を初期化" puts a window of `size`: centred on the screen, or, for a main window
// whose skin sticks to the bottom, centred across with its bottom on the work area's bottom.
QPoint reset_place(const QRect& screen, const QRect& work_area, const QSize& size,
                   bool stick_to_bottom);

// The player's windows as the options dialog sees them.
class MainOptionsDialogPort : public OptionsDialogPort {
public:
    // `movie` is only kept here; it may be built after this port.
    MainOptionsDialogPort(const PlayerState& state, MainWindow& main_window,
                          PlaylistWindow& playlist_window, MovieWindows& movie);

    void set_windows_enabled(bool on) override;
    void reset_window_positions() override;

private:
    const PlayerState& state_;
    MainWindow& main_window_;
    PlaylistWindow& playlist_window_;
    MovieWindows& movie_;
};

} // namespace qub
