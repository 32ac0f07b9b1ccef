#pragma once

#include "app/core/player_actions.h"

#include <QObject>

namespace qub {

class LoadingWindow;
class MainInput;
class MainWindow;
class MessageBox;
class OptionsDialog;
class PlayerCore;
class Shutdown;
struct PlayerState;

// The player as a whole, as the menus, the main window's input, the tray icon, the desktop's
// media controls and a second start see it. Closing the main window, the loading window's end
// click and the end of the session all come to the one shutdown here. It only keeps
// references, so the parts named after the windows may be built after it.
class MainPlayerActions final : public QObject, public PlayerActions {
    Q_OBJECT
public:
    struct Parts {
        const PlayerState& state;
        PlayerCore& core;
        MainWindow& main_window;
        LoadingWindow& loading_window;
        MessageBox& message_box;
        MainInput& input;
        OptionsDialog& options;
        Shutdown& shutdown;
    };
    explicit MainPlayerActions(const Parts& parts);

    void shutdown() override;
    // A second start without files: the main window shows and comes to the front, wherever it
    // was (in the notification area, on the task bar, behind other windows). While a skin
    // loads the window comes up by itself at the end.
    void come_forward() override;
    bool dialog_up() const override;
    int applied_entries() const override;
    void post_word(const QString& word) override;
    bool handles_word(const QString& word) const override;

private:
    Parts parts_;
};

} // namespace qub
