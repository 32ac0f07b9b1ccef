#pragma once

#include "playlist/file_intake.h"
#include "playlist/playlist_window.h"

namespace qub {

class MainWindow;
class ZipDialog;
class PlayerCore;
class MessageBox;
struct PopupMenus;

// The player's windows as the playlist window and the file intake see them: the mailbox, the
// main window and its menu item, the options, the loaders of files and skins, the skin
// installer and the ZIP dialog. It only keeps references, so it may be built before the parts it
// names.
class MainPlaylistPorts final : public PlaylistWindowPort, public IntakePort {
public:
    struct Parts {
        PlayerState& state;
        PlayerCore& core;
        PopupMenus& menus;
        MainWindow& main_window;
        ZipDialog& zip_window;
        MessageBox& message_box;
    };
    explicit MainPlaylistPorts(const Parts& parts) : parts_(parts) {}

    void post(const QString& word) override;
    void set_playlist_item_enabled(bool on) override;
    void set_main_enabled(bool on) override;
    void show_main() override;
    bool extension_filter_on() const override;
    double twips_per_pixel(const QWidget& window) const override;
    void load_current_file() override;
    void install_skin_package(const QString& package) override;
    void change_skin(const QString& skin_file) override;
    void open_zip(const QString& archive, std::function<void()> closed) override;
    void turn_auto_play_on() override;

private:
    Parts parts_;
};

} // namespace qub
