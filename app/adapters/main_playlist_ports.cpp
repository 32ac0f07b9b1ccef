/*
 * Serves the playlist window and the file intake by forwarding to the core, the menus, the main
 * window, the ZIP dialog and the skin installer. The auto-play option is read from and written to
 * the player state directly.
 */
#include "app/adapters/main_playlist_ports.h"

#include "app/core/player_core.h"
#include "app/windows/main_window.h"
#include "app/windows/message_box.h"
#include "app/windows/popup_menus.h"
#include "app/windows/screen_units.h"
#include "skin/skin_install.h"
#include "system/zip_dialog.h"

#include <QAction>

namespace qub {

void MainPlaylistPorts::post(const QString& word) {
    parts_.core.mailbox().post(word);
}

void MainPlaylistPorts::set_playlist_item_enabled(bool on) {
    // The playlist menu item is reached through the menus' playlist action pointer.
    parts_.menus.playlist->setEnabled(on);
}

void MainPlaylistPorts::set_main_enabled(bool on) {
    parts_.main_window.setEnabled(on);
}

void MainPlaylistPorts::show_main() {
    parts_.main_window.show();
}

bool MainPlaylistPorts::extension_filter_on() const {
    return parts_.state.options.extension_filter;
}

double MainPlaylistPorts::twips_per_pixel(const QWidget& window) const {
    // Qualified with qub:: to reach the free function, not this member. The screen is taken from
    // the window passed in.
    return qub::twips_per_pixel(window.screen());
}

void MainPlaylistPorts::load_current_file() {
    parts_.core.transport().load_current_file();
}

void MainPlaylistPorts::install_skin_package(const QString& package) {
    // The skin installer gets the user's file places and reports through the message box.
    qub::install_skin_package(package, parts_.state.program.places, parts_.message_box);
}

void MainPlaylistPorts::change_skin(const QString& skin_file) {
    parts_.core.loader().change_skin(skin_file);
}

void MainPlaylistPorts::open_zip(const QString& archive, std::function<void()> closed) {
    // The callback is passed on unchanged for the ZIP dialog to call when it closes.
    parts_.zip_window.open_zip_dialog(archive, std::move(closed));
}

void MainPlaylistPorts::turn_auto_play_on() {
    // This sets the option in the state, not only in the dialog.
    parts_.state.options.auto_play = true;
}

} // namespace qub
