/*
 * Forwards the requests of the playlist window and the file intake to the player. Words go to the
 * core's mailbox. The host enables the menu item and the main window, reads and sets
 * options-dialog checks, loads through the transport, installs skin packages and opens the ZIP
 * dialog.
 */
#include "app/playlist_host.h"

#include "app/form1.h"
#include "app/msgbox.h"
#include "app/player_core.h"
#include "app/popup_menus.h"
#include "app/screen_units.h"
#include "skin/skin_install.h"
#include "system/form10.h"
#include "system/form4.h"

#include <QAction>

namespace qub {

void MainPlaylistHost::post(const QString& word) {
    parts_.core.mailbox().post(word);
}

void MainPlaylistHost::set_playlist_item_enabled(bool on) {
    parts_.menus.playlist->setEnabled(on);
}

void MainPlaylistHost::set_main_enabled(bool on) {
    parts_.main_window.setEnabled(on);
}

void MainPlaylistHost::show_main() {
    parts_.main_window.show();
}

bool MainPlaylistHost::extension_filter_on() const {
    return parts_.options.checked(Form4::Check8);
}

double MainPlaylistHost::twips_per_pixel(const QWidget& window) const {
    // The twips per pixel come from the screen the given window is on, not from the main window's
    // screen.
    return qub::twips_per_pixel(window.screen());
}

void MainPlaylistHost::mdload() {
    parts_.core.transport().mdload();
}

void MainPlaylistHost::install_skin_package(const QString& package) {
    kaitou(package, parts_.state.program.places, parts_.message_box);
}

// closed is handed to the ZIP window as it is, and the ZIP window runs it.
void MainPlaylistHost::open_zip(const QString& archive, std::function<void()> closed) {
    parts_.zip_window.open_zip_dialog(archive, std::move(closed));
}

void MainPlaylistHost::turn_auto_play_on() {
    // Auto play is turned on only by checking Check2 in the options dialog.
    parts_.options.set_checked(Form4::Check2, true);
}

} // namespace qub
