#pragma once

#include "app/input/main_input.h"
#include "app/windows/main_window.h"
#include "common/player_state.h"

#include <QObject>
#include <QSystemTrayIcon>

namespace qub {

// Whether a left click on the notification-area icon hides the main window (else it brings the
// window back): the window is shown and either was the last window the desktop put in front or
// stays on top of everything.
bool tray_click_hides(bool main_visible, bool main_in_front, bool always_on_top);

// The mouse on the notification-area icon: the left button hides a player that is in front and
// brings back one that is hidden or covered; the right button pops up the main menu. Both are
// ignored while a skin loads or while the options dialog or the message box is up.
class TrayClicks : public QObject {
    Q_OBJECT
public:
    struct Parts {
        PlayerState& state;
        MainWindow& main_window;
        PopupMenus& menus;
        MainInput& input;
        PlayerActions& player;
    };
    TrayClicks(QSystemTrayIcon& icon, Parts parts);

    void left_click();
    void right_click(const QPoint& global_pos);

private:
    bool ignored() const;

    Parts parts_;
    // Whether the last window the desktop gave the focus to was the main window.
    bool main_in_front_ = false;
};

} // namespace qub
