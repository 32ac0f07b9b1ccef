#pragma once

#include "app/core/shutdown.h"
#include "app/settings/settings_file.h"

namespace qub {

class LoadingWindow;
class LyricsWindow;
class MainWindow;
class MessageBox;
class OptionsDialog;
class PlayerCore;
class SettingsPort;
class TrayIcon;
struct PlayerState;

// The shutdown's steps over the player's parts: the media, the settings and the playlist
// written, the mixer given back, the icon removed and the windows closed. It only keeps
// references, so the parts may be built after it.
class MainShutdownSteps final : public ShutdownSteps {
public:
    struct Parts {
        const PlayerState& state;
        PlayerCore& core;
        Settings& settings; // as read at start-up
        const SettingsPort& settings_windows;
        OptionsDialog& options; // the mixer's volumes
        LyricsWindow& lyrics_window;
        TrayIcon& tray;
        MessageBox& message_box;
        MainWindow& main_window;
        LoadingWindow& loading_window;
    };
    explicit MainShutdownSteps(const Parts& parts) : parts_(parts) {}

    void normal_priority() override;
    void let_events_run() override;
    void close_media() override;
    void delete_scratch_files() override;
    void write_settings() override;
    void write_playlist() override;
    void restore_mixer() override;
    void close_mixer() override;
    void remove_tray_icon() override;
    void end_program() override;

private:
    Parts parts_;
};

} // namespace qub
