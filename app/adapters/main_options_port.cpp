/*
 * Lets the options dialog enable or disable the player's windows and put them back in standard
 * places. reset_place works out each window's spot from the screen and work area.
 */
#include "app/adapters/main_options_port.h"

#include <QScreen>

namespace qub {

// With a 1920x1080 screen and a 400x300 window, left is 760. Top is 390 when centred; with a
// 1040-high work area at y 0 and sticking to the bottom, top is 740.
QPoint reset_place(const QRect& screen, const QRect& work_area, const QSize& size,
                   bool stick_to_bottom) {
    const int left = screen.x() + (screen.width() - size.width()) / 2;
    if (stick_to_bottom)
        return {left, work_area.y() + work_area.height() - size.height()};
    return {left, screen.y() + (screen.height() - size.height()) / 2};
}

MainOptionsDialogPort::MainOptionsDialogPort(const PlayerState& state, MainWindow& main_window,
                                             PlaylistWindow& playlist_window, MovieWindows& movie)
    : state_(state), main_window_(main_window), playlist_window_(playlist_window), movie_(movie) {}

void MainOptionsDialogPort::set_windows_enabled(bool on) {
    main_window_.setEnabled(on);
    // A hidden playlist window keeps its enabled state.
    if (playlist_window_.isVisible())
        playlist_window_.setEnabled(on);
}

void MainOptionsDialogPort::reset_window_positions() {
    // Only windows that are not minimised, maximised or full screen are moved.
    const auto normal = [](const QWidget& window) {
        return (window.windowState() &
                (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
    };
    const QScreen* screen = main_window_.screen();
    // Without a screen for the main window, no window is moved.
    if (!screen)
        return;
    const QRect whole = screen->geometry();
    const QRect work = screen->availableGeometry();
    if (normal(main_window_))
        main_window_.move(reset_place(whole, work, main_window_.frameGeometry().size(),
                                      state_.skin.stick_to_bottom));
    if (normal(playlist_window_))
        playlist_window_.move(
            reset_place(whole, work, playlist_window_.frameGeometry().size(), false));
    if (normal(movie_.movie_window()))
        movie_.movie_window().move(0, 0);
}

} // namespace qub
