/*
 * Connects the main window's image buttons, its keys, its context menu, its window-manager state
 * changes and some menu items to the player. Transport buttons go to the transport port. Window
 * buttons show their pressed picture and act on the left release. Keys are turned into presses,
 * releases or a menu through key_down_action and key_up_action. Minimising goes to the tray when
 * one is available, and the always-on-top option re-flags each registered window.
 */
#include "app/input/main_input.h"

#include "app/input/key_input.h"
#include "app/windows/screen_units.h"
#include "common/numbers.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QUrl>

namespace qub {

namespace {
// The buttons that only show their pressed picture and act on the left release.
bool window_button(Button button) {
    switch (button) {
    case Button::Open:
    case Button::Menu:
    case Button::Minimise:
    case Button::Exit:
    case Button::SkinVersion:
        return true;
    default:
        return false;
    }
}
} // namespace

MainInput::MainInput(PlayerState& state, OptionChanges& option_changes, MainWindowsState& cells,
                     MainWindow& main_window, LoadingWindow& loading_window, PopupMenus& menus,
                     PlayerActions& player, TransportButtonsPort& transport)
    : state_(state), option_changes_(option_changes), cells_(cells), main_window_(main_window),
      loading_window_(loading_window), menus_(menus), player_(player), transport_(transport),
      tray_available_(&QSystemTrayIcon::isSystemTrayAvailable) {
    // Buttons are connected by index, so the Button values run from 0 to kButtonCount - 1.
    for (int i = 0; i < kButtonCount; ++i) {
        const auto button = static_cast<Button>(i);
        ImageButton* widget = main_window_.button(button);
        connect(widget, &ImageButton::pressed, this,
                [this, button](Qt::MouseButton mouse) { press(button, mouse); });
        connect(widget, &ImageButton::released, this,
                [this, button](Qt::MouseButton mouse) { release(button, mouse); });
    }
    connect(&main_window_, &MainWindow::key_down, this, &MainInput::key_down);
    connect(&main_window_, &MainWindow::key_up, this, &MainInput::key_up);
    connect(&main_window_, &MainWindow::context_menu_requested, this,
            [this](const QPoint& at) { popup_main(at, true); });
    connect(&main_window_, &MainWindow::minimised_by_window_manager, this, &MainInput::minimise);
    connect(&main_window_, &MainWindow::restored_by_window_manager, this,
            &MainInput::restored_by_window_manager);

    const auto own_item = [this](QAction* item, auto handler) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, handler);
    };
    // This single item toggles: it restores the window while it counts as hidden and minimises it
    // otherwise.
    own_item(menus_.minimise, [this] {
        if (menus_.main_hidden())
            restore_from_tray();
        else
            minimise();
    });
    own_item(menus_.always_on_top,
             [this] { option_changes_.set_always_on_top(menus_.always_on_top->isChecked()); });
    // Whichever side changes the option, set_topmost runs and re-checks the menu item, so the item
    // and the option stay in step.
    connect(&option_changes_, &OptionChanges::always_on_top_changed, this, &MainInput::set_topmost);
    own_item(menus_.help, [this] { open_manual(); });
    own_item(menus_.exit, [this] { player_.shutdown(); });

    // Minimised to the task bar, the window stays there: only the tray hides it.
    add_topmost_window(&main_window_,
                       [this] { return menus_.main_hidden() && !main_window_.isMinimized(); });
    // The loading window is always hidden again after a topmost change.
    add_topmost_window(&loading_window_, [] { return true; });
}

void MainInput::press(Button button, Qt::MouseButton mouse) {
    // Transport buttons pass on any mouse button; window buttons react only to the left one.
    if (!window_button(button))
        transport_.press(button, mouse);
    else if (mouse == Qt::LeftButton)
        main_window_.button(button)->show_picture(1);
}

void MainInput::release(Button button, Qt::MouseButton mouse) {
    if (!window_button(button)) {
        transport_.release(button, mouse);
        return;
    }
    // A release of a window button by any other mouse button does nothing, and its picture stays
    // as it was.
    if (mouse != Qt::LeftButton)
        return;
    main_window_.button(button)->show_picture(0);
    act(button);
}

void MainInput::act(Button button) {
    switch (button) {
    case Button::Open:
        menus_.open->popup(QCursor::pos());
        break;
    case Button::Menu:
        popup_main(QCursor::pos(), true);
        break;
    case Button::Minimise:
        minimise();
        break;
    case Button::Exit:
        player_.shutdown();
        break;
    case Button::SkinVersion:
        player_.post_word(QStringLiteral("5")); // the skin's version box
        break;
    default:
        break;
    }
}

void MainInput::key_down(int key) {
    // key_down_action also sets the rewind or fast-forward hold flag, so an auto-repeated A or S
    // gives no second press.
    const KeyAction action = key_down_action(key, state_.playback.play_state, cells_);
    switch (action.kind) {
    case KeyAction::Kind::press:
        press(action.button);
        break;
    case KeyAction::Kind::main_menu:
        // Esc keeps the transport items as they were last set.
        popup_main(main_window_.mapToGlobal(QPoint(0, 0)), false);
        break;
    default:
        break;
    }
}

void MainInput::key_up(int key) {
    const KeyAction action = key_up_action(key, state_.playback.play_state, cells_);
    if (action.kind == KeyAction::Kind::release)
        release(action.button);
}

void MainInput::popup_main(const QPoint& global_pos, bool hide_transport_items) {
    // The items follow the current play state before every popup. Only the menu button and the
    // context menu then hide the transport items.
    menus_.follow_play_state(state_.playback.play_state);
    if (hide_transport_items)
        menus_.set_transport_items_visible(false);
    menus_.main->popup(global_pos);
}

void MainInput::popup_tray_menu(const QPoint& global_pos, int applied_entries) {
    // The tray menu is prepared for the applied list's entry count and then shown the way Esc
    // shows it, with the transport items left as last set.
    menus_.prepare_tray_menu(applied_entries);
    popup_main(global_pos, false);
}

void MainInput::minimise() {
    // going_to_tray is set while hide_to_tray lets events run, so a minimise that arrives then,
    // for example from the window manager, returns here.
    if (cells_.going_to_tray)
        return;
    if (tray_available_()) {
        hide_to_tray();
        return;
    }
    // Hiding with no notification area would leave no way back.
    remember_restore_position();
    menus_.set_main_hidden(true);
    // showMinimized is skipped when the window manager has already minimised the window.
    if (!main_window_.isMinimized())
        main_window_.showMinimized();
}

void MainInput::hide_to_tray() {
    if (cells_.going_to_tray)
        return;
    cells_.going_to_tray = true;
    // Pending events run with going_to_tray set, so any minimise or restore they trigger is passed
    // over.
    QApplication::processEvents();
    main_window_.setWindowState(Qt::WindowNoState);
    remember_restore_position();
    cells_.going_to_tray = false;
    main_window_.hide();
    menus_.set_main_hidden(true);
}

void MainInput::remember_restore_position() {
    // The position is kept in twips: pixels times twips per pixel, rounded to the nearest integer.
    // At 15 twips per pixel, an x of 100 is stored as 1500.
    const double tpp = twips_per_pixel(main_window_.screen());
    cells_.restore_position = {static_cast<int>(nearest_int(main_window_.x() * tpp)),
                               static_cast<int>(nearest_int(main_window_.y() * tpp))};
}

// The window manager gave the window back from the task bar.
void MainInput::restored_by_window_manager() {
    // Only a restore that happens outside hide_to_tray clears the hidden mark.
    if (!cells_.going_to_tray && menus_.main_hidden())
        menus_.set_main_hidden(false);
}

void MainInput::restore_from_tray() {
    // The minimised state is cleared before showing, so the window returns at its normal size.
    main_window_.setWindowState(Qt::WindowNoState);
    menus_.set_main_hidden(false);
    main_window_.show();
}

void MainInput::add_topmost_window(QWidget* window, std::function<bool()> stay_hidden) {
    topmost_windows_.push_back({window, std::move(stay_hidden)});
}

void MainInput::set_topmost(bool on) {
    menus_.always_on_top->setChecked(on);
    for (const TopmostWindow& entry : topmost_windows_) {
        QWidget* window = entry.window;
        // Hidden windows other than the main window are skipped. The main window is always
        // re-flagged and shown, even from the tray.
        if (window != &main_window_ && !window->isVisible())
            continue;
        const QRect place = window->geometry();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, on); // hides the window
        // The geometry taken before the flag change is put back before the window is shown again.
        window->setGeometry(place);
        window->show();
    }
    // A second pass hides again each window whose rule says it stays hidden, such as the main
    // window while it is in the tray.
    for (const TopmostWindow& entry : topmost_windows_) {
        if (entry.stay_hidden())
            entry.window->hide();
    }
}

void MainInput::open_manual() {
    // The result is not looked at: a missing manual gives no message.
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(state_.program.places.program_file(QStringLiteral("説明書.htm"))));
}

} // namespace qub
