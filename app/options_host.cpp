/*
 * Serves the options dialog's requests on the player's windows: enabling them, the always-on-top
 * state, and putting the windows back to their start places. The always-on-top state is read from
 * the menu item and written to it. reset_place computes where a window of a given size goes.
 */
#include "app/options_host.h"

#include <QAction>
#include <QScreen>

namespace qub {

QPoint reset_place(const QRect& screen, const QRect& work_area, const QSize& size,
                   bool stick_to_bottom) {
    // For example, a 400 by 200 window on a 1920 by 1080 screen at (0, 0) gets left 760. Centred,
    // its top is 440. Stuck to the bottom of a work area of height 1040 at y 0, its top is 840.
    const int left = screen.x() + (screen.width() - size.width()) / 2;
    if (stick_to_bottom)
        return {left, work_area.y() + work_area.height() - size.height()};
    return {left, screen.y() + (screen.height() - size.height()) / 2};
}

MainOptionsHost::MainOptionsHost(PlayerState& state, Form1& form1, Form3& form3, PopupMenus& menus,
                                 MainInput& input, Movie& movie)
    : state_(state), form1_(form1), form3_(form3), menus_(menus), input_(input), movie_(movie) {}

void MainOptionsHost::set_windows_enabled(bool on) {
    form1_.setEnabled(on);
    // A hidden playlist window keeps its enabled state.
    if (form3_.isVisible())
        form3_.setEnabled(on);
}

bool MainOptionsHost::always_on_top() const {
    return menus_.tune->isChecked();
}

void MainOptionsHost::apply_always_on_top(bool on) {
    // The menu item holds the state that always_on_top reads back; set_topmost then moves the
    // windows to match it.
    menus_.tune->setChecked(on);
    input_.set_topmost(on);
}

void MainOptionsHost::reset_window_positions() {
    // Minimised, maximised and full-screen windows keep their place; only windows in the normal
    // state move.
    const auto normal = [](const QWidget& window) {
        return (window.windowState() &
                (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
    };
    const QScreen* screen = form1_.screen();
    // Without a screen, no window moves.
    if (!screen)
        return;
    const QRect whole = screen->geometry();
    const QRect work = screen->availableGeometry();
    if (normal(form1_))
        form1_.move(
            reset_place(whole, work, form1_.frameGeometry().size(), state_.skin.stick_to_bottom));
    if (normal(form3_))
        form3_.move(reset_place(whole, work, form3_.frameGeometry().size(), false));
    // The movie window goes to the desktop's top-left corner rather than to the screen's centre.
    if (normal(movie_.form5()))
        movie_.form5().move(0, 0);
}

} // namespace qub
