#pragma once

#include "app/adapters/main_clock_words_port.h"
#include "app/adapters/main_karaoke_port.h"
#include "app/adapters/main_media_controls_port.h"
#include "app/adapters/main_options_port.h"
#include "app/adapters/main_player_actions.h"
#include "app/adapters/main_player_ports.h"
#include "app/adapters/main_playlist_ports.h"
#include "app/adapters/main_settings_port.h"
#include "app/adapters/main_shutdown_steps.h"
#include "app/adapters/main_skin_window.h"
#include "app/adapters/main_sound_output_port.h"
#include "app/adapters/main_transport_buttons_port.h"
#include "app/adapters/main_window_views.h"
#include "app/adapters/window_wiring.h"
#include "app/core/player_core.h"
#include "app/core/shutdown.h"
#include "app/input/main_input.h"
#include "app/input/tray_clicks.h"
#include "app/process/command_line.h"
#include "app/process/front_request.h"
#include "app/process/instance_lock.h"
#include "app/settings/settings_file.h"
#include "app/windows/character_menu.h"
#include "app/windows/desktop_dialogs.h"
#include "app/windows/loading_window.h"
#include "app/windows/main_window.h"
#include "app/windows/main_windows_state.h"
#include "app/windows/message_box.h"
#include "app/windows/movie_windows.h"
#include "app/windows/popup_menus.h"
#include "app/windows/tray_icon.h"
#include "common/option_changes.h"
#include "common/player_state.h"
#include "info/karaoke.h"
#include "info/lyrics_window.h"
#include "info/media_info.h"
#include "info/track_info_window.h"
#include "playlist/playlist_window.h"
#include "system/associations_dialog.h"
#include "system/mixer.h"
#include "system/mpris.h"
#include "system/options_dialog.h"
#include "system/zip_dialog.h"

namespace qub {

// What the player runs on outside tests: the computer's clocks, chance and GStreamer.
PlayerCore::Services real_player_services();

// The player: builds its parts in order (the windows and the ports the core talks through, the
// core, then the windows that work on the core's parts) and runs the start-up sequence. Parts
// built earlier keep references to parts built after them and call them only once the player
// is running.
class Application final {
public:
    // The program's files go where FilePlaces::decide puts them for the program folder. A
    // chooser, when given, answers the one-file open dialogs (tests script it); it must outlive
    // the player.
    Application(const QString& program_folder, const CommandLine& command_line,
                PlayerCore::Services services, FileChooser* chooser = nullptr);
    Application(const FilePlaces& places, const CommandLine& command_line,
                PlayerCore::Services services, FileChooser* chooser = nullptr);
    ~Application();

    // The start-up sequence of the main window. Returns false when the instance rule ends this
    // start: another player runs and no files were named (nothing is shown or written then; the
    // running player is asked to come to the front).
    bool start();

    // Ends the program the orderly way; every way of closing comes here.
    void shutdown() { shutdown_.run(); }
    // The orderly end has run (it may come while start() still runs, before the event loop).
    bool shut_down() const { return shutdown_.started(); }

    PlayerState& state() { return state_; }
    PlayerCore& core() { return core_; }
    CommandMailbox& mailbox() { return core_.mailbox(); }
    SntpClient& sntp() { return core_.sntp(); }
    MainWindowsState& cells() { return cells_; }
    MessageBox& message_box() { return message_box_; }
    MainWindow& main_window() { return main_window_; }
    LoadingWindow& loading_window() { return loading_window_; }
    PopupMenus& menus() { return menus_; }
    MainInput& input() { return input_; }
    PlaylistWindow& playlist_window() { return playlist_window_; }
    OptionsDialog& options_dialog() { return options_dialog_; }
    TrackInfoWindow& track_info_window() { return track_info_window_; }
    LyricsWindow& lyrics_window() { return lyrics_window_; }
    Karaoke& karaoke() { return karaoke_; }
    MovieWindows& movie_windows() { return movie_; }
    TrayIcon& tray_icon() { return tray_; }

private:
    PlayerState state_;
    OptionChanges option_changes_{state_.options};
    MainWindowsState cells_;
    MainWindow main_window_;
    LoadingWindow loading_window_;
    MessageBox message_box_;
    TrayIcon tray_;
    MainPlayerActions player_actions_;
    InstanceLock instance_lock_;
    FrontRequests front_requests_;
    PopupMenus menus_;
    MainTransportButtonsPort transport_buttons_;
    MainInput input_;
    DesktopDialogs dialogs_;
    // The windows as the core's ports.
    MainPlaylistPorts playlist_ports_;
    MainPlayerPorts player_ports_;
    MainTransportView transport_view_;
    MainTrackView track_view_;
    MainSeekView seek_view_;
    MainFaceView face_view_;
    MainSpeechView speech_view_;
    MainSkinWindowPort skin_window_port_;
    MainSkinWindow skin_window_;
    MainClockWordsPort clock_words_;
    PlayerCore core_;
    // The windows on the core's parts.
    PlaylistWindow playlist_window_;
    ZipDialog zip_dialog_;
    MainOptionsDialogPort options_port_;
    Mixer mixer_;
    MainSoundOutputPort sound_output_;
    OptionsDialog options_dialog_;
    AssociationsDialog associations_dialog_;
    MainSettingsPort settings_port_;
    Settings settings_;
    TrackInfoWindow track_info_window_;
    MediaInfo info_;
    LyricsWindow lyrics_window_;
    MainKaraokePort karaoke_port_;
    Karaoke karaoke_;
    TrayClicks tray_clicks_;
    MainMediaControlsPort media_controls_port_;
    MediaControls media_controls_;
    MovieWindows movie_;
    CharacterMenu character_;
    MainShutdownSteps shutdown_steps_;
    Shutdown shutdown_;
    WindowWiring wiring_;
};

} // namespace qub
