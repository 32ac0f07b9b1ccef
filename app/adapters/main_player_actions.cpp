/*
 * Routes the player-wide actions to the parts named in Parts. Shutdown goes to Shutdown::run, and
 * words go to the core's mailbox or dispatcher. Bringing the window forward goes to the input and
 * the main window. Three signals are connected to the same shutdown slot, so every way of closing
 * takes one path.
 */
#include "app/adapters/main_player_actions.h"

#include "app/core/player_core.h"
#include "app/core/shutdown.h"
#include "app/input/main_input.h"
#include "app/windows/loading_window.h"
#include "app/windows/main_window.h"
#include "app/windows/message_box.h"
#include "system/options_dialog.h"

#include <QGuiApplication>

namespace qub {

MainPlayerActions::MainPlayerActions(const Parts& parts) : parts_(parts) {
    connect(&parts_.main_window, &MainWindow::close_requested, this, &MainPlayerActions::shutdown);
    connect(&parts_.loading_window, &LoadingWindow::end_requested, this,
            &MainPlayerActions::shutdown);
    // The session ending closes the player like any other close, so nothing is lost.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainPlayerActions::shutdown);
}

void MainPlayerActions::shutdown() {
    parts_.shutdown.run();
}

void MainPlayerActions::come_forward() {
    // While a skin is loading this does nothing.
    if (parts_.state.skin.loading_flag)
        return;
    parts_.input.restore_from_tray();
    parts_.main_window.raise();
    parts_.main_window.activateWindow();
}

bool MainPlayerActions::dialog_up() const {
    // True while either the options dialog or the message box is visible.
    return parts_.options.isVisible() || parts_.message_box.isVisible();
}

int MainPlayerActions::applied_entries() const {
    // The applied list's size is narrowed to int.
    return int(parts_.core.playlist().applied().size());
}

void MainPlayerActions::post_word(const QString& word) {
    parts_.core.mailbox().post(word);
}

// This asks the dispatcher only and posts nothing.
bool MainPlayerActions::handles_word(const QString& word) const {
    return parts_.core.dispatcher().handles(word);
}

} // namespace qub
