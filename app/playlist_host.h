#pragma once

#include "playlist/file_intake.h"
#include "playlist/form3.h"

namespace qub {

class Form1;
class Form4;
class Form10;
class PlayerCore;
class msgboxF;
struct PopupMenus;

// The player's windows as the playlist window and the file intake see them: the mailbox, the
// main window and its menu item, the options, the loader, the skin installer and the ZIP
// dialog. It only keeps references, so it may be built before the parts it names.
class MainPlaylistHost final : public Form3Host, public IntakeHost {
public:
    struct Parts {
        PlayerState& state;
        PlayerCore& core;
        PopupMenus& menus;
        Form1& main_window;
        Form4& options;
        Form10& zip_window;
        msgboxF& message_box;
    };
    explicit MainPlaylistHost(const Parts& parts) : parts_(parts) {}

    void post(const QString& word) override;
    void set_playlist_item_enabled(bool on) override;
    void set_main_enabled(bool on) override;
    void show_main() override;
    bool extension_filter_on() const override;
    double twips_per_pixel(const QWidget& window) const override;
    void mdload() override;
    void install_skin_package(const QString& package) override;
    void open_zip(const QString& archive, std::function<void()> closed) override;
    void turn_auto_play_on() override;

private:
    Parts parts_;
};

} // namespace qub
