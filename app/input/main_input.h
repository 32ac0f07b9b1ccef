#pragma once

#include "app/core/player_actions.h"
#include "app/windows/loading_window.h"
#include "app/windows/main_window.h"
#include "app/windows/main_windows_state.h"
#include "app/windows/popup_menus.h"
#include "common/option_changes.h"
#include "common/player_state.h"

#include <QObject>
#include <functional>
#include <vector>

namespace qub {

// The transport's buttons as the input reaches them: play, pause, stop, next, previous, repeat,
// rewind and fast forward, pressed and released with a mouse button (keys press the left one).
class TransportButtonsPort {
public:
    virtual ~TransportButtonsPort() = default;
    virtual void press(Button button, Qt::MouseButton mouse) = 0;
    virtual void release(Button button, Qt::MouseButton mouse) = 0;
};

// The main window's input: image buttons, keys, the pop-up menus' own items, hiding in the
// notification area and the always-on-top toggle. The transport's buttons go to their port;
// the window buttons (open, menu, minimise, exit, skin version) act here.
class MainInput : public QObject {
    Q_OBJECT
public:
    // The always-on-top option is written through option_changes, whoever changes it, and the
    // windows follow it.
    MainInput(PlayerState& state, OptionChanges& option_changes, MainWindowsState& cells,
              MainWindow& main_window, LoadingWindow& loading_window, PopupMenus& menus,
              PlayerActions& player, TransportButtonsPort& transport);

    void press(Button button, Qt::MouseButton mouse = Qt::LeftButton);
    void release(Button button, Qt::MouseButton mouse = Qt::LeftButton);

    // What minimising does: hides the main window in the notification area, or, where the
    // desktop has none, minimises it to the task bar, from where the window manager gives it
    // back.
    void minimise();
    // Hides the main window in the notification area.
    void hide_to_tray();
    // "元に戻す(&M)": shows the main window again where it was.
    void restore_from_tray();
    // The right button on the notification-area icon: the main menu at global_pos, prepared
    // for the applied list's number of entries.
    void popup_tray_menu(const QPoint& global_pos, int applied_entries);
    // Whether the desktop has a notification area; the desktop's answer unless a test sets one.
    void set_tray_check(std::function<bool()> available) { tray_available_ = std::move(available); }
    // Checks "常に手前に表示(&F)" or clears it and makes the windows topmost (or not), keeping
    // their size and place, then hides again the ones that must not be seen.
    void set_topmost(bool on);

    // A window that follows the always-on-top toggle; `stay_hidden` says whether it must be
    // hidden again after the toggle showed it.
    void add_topmost_window(QWidget* window, std::function<bool()> stay_hidden);

private:
    // A window button's action on its left release.
    void act(Button button);
    void key_down(int key);
    void key_up(int key);
    void popup_main(const QPoint& global_pos, bool hide_transport_items);
    void open_manual();
    void remember_restore_position();
    void restored_by_window_manager();

    PlayerState& state_;
    OptionChanges& option_changes_;
    MainWindowsState& cells_;
    MainWindow& main_window_;
    LoadingWindow& loading_window_;
    PopupMenus& menus_;
    PlayerActions& player_;
    TransportButtonsPort& transport_;
    std::function<bool()> tray_available_;
    struct TopmostWindow {
        QWidget* window;
        std::function<bool()> stay_hidden;
    };
    std::vector<TopmostWindow> topmost_windows_;
};

} // namespace qub
