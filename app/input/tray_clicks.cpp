/*
 * Turns clicks on the notification-area icon into hiding or bringing back the main window, or into
 * the tray menu, through MainInput. The constructor follows which of the program's windows holds
 * the focus, so a left click can tell whether the main window is in front. Both clicks do nothing
 * while ignored() holds.
 */
#include "app/input/tray_clicks.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

namespace qub {

bool tray_click_hides(bool main_visible, bool main_in_front, bool always_on_top) {
    // A hidden window always comes back. A shown one hides only when it is in front or topmost.
    // For example, visible, behind another program and not on top gives false, so it is restored
    // and raised.
    return main_visible && (main_in_front || always_on_top);
}

TrayClicks::TrayClicks(QSystemTrayIcon& icon, Parts parts) : parts_(std::move(parts)) {
    // The desktop tells which window is in front as far as our own windows go: focus leaving
    // for another program leaves no focus window here.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        main_in_front_ = window && window == parts_.main_window.windowHandle();
    });
    connect(&icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Other activation reasons, such as a double or middle click, do nothing.
                if (reason == QSystemTrayIcon::Trigger)
                    left_click();
                else if (reason == QSystemTrayIcon::Context)
                    right_click(QCursor::pos());
            });
}

bool TrayClicks::ignored() const {
    return parts_.state.skin.loading_flag || parts_.player.dialog_up();
}

void TrayClicks::left_click() {
    if (ignored())
        return;
    MainWindow& main_window = parts_.main_window;
    if (tray_click_hides(main_window.isVisible(), main_in_front_,
                         parts_.state.options.always_on_top)) {
        parts_.input.hide_to_tray();
        return;
    }
    // Restoring, then raising and activating, brings to the front both a window that was hidden
    // and one that was only covered.
    parts_.input.restore_from_tray();
    main_window.raise();
    main_window.activateWindow();
}

void TrayClicks::right_click(const QPoint& global_pos) {
    if (ignored())
        return;
    parts_.input.popup_tray_menu(global_pos, parts_.player.applied_entries());
}

} // namespace qub
