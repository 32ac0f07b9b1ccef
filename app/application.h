#pragma once

#include "app/adapters/main_clock_words_port.h"
#include "app/adapters/main_karaoke_port.h"
#include "app/adapters/main_media_controls_port.h"
#include "app/adapters/main_options_port.h"
#include "app/adapters/main_player_ports.h"
#include "app/adapters/main_playlist_ports.h"
#include "app/adapters/main_settings_port.h"
#include "app/adapters/main_skin_window.h"
#include "app/adapters/main_window_views.h"
#include "app/core/player_core.h"
#include "app/core/shutdown.h"
#include "app/input/main_input.h"
#include "app/input/tray_clicks.h"
#include "app/process/command_line.h"
#include "app/process/front_request.h"
#include "app/process/instance_lock.h"
#include "app/settings/settings_file.h"
#include "app/windows/character_menu.h"
#include "app/windows/loading_window.h"
#include "app/windows/main_window.h"
#include "app/windows/message_box.h"
#include "app/windows/movie_windows.h"
#include "app/windows/popup_menus.h"
#include "common/dialogs.h"
#include "common/player_state.h"
#include "info/karaoke.h"
#include "info/lyrics_window.h"
#include "info/media_info.h"
#include "info/track_info_window.h"
#include "playlist/playlist_window.h"
#include "system/associations_dialog.h"
#include "system/mixer.h"
#include "system/options_dialog.h"
#include "system/zip_dialog.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

namespace qub {

// The player: owns the player state, the windows and the parts that work on them, runs the
// start-up sequence and the one shutdown. Windows and parts get the state by reference; none
// keeps a copy.
class Application : public QObject, private SkinWindowPort, private PlayerActions, private Dialogs {
    Q_OBJECT
public:
    // Decides where the program's files go (FilePlaces::decide) for the program folder.
    Application(const QString& program_folder, const CommandLine& command_line);
    Application(const FilePlaces& places, const CommandLine& command_line);
    ~Application() override;

    // The start-up sequence of the main window. Returns false when the instance rule ends this
    // start: another player runs and no files were named (nothing is shown or written then; the
    // running player is asked to come to the front).
    bool start();

    // Ends the program the orderly way; every way of closing comes here.
    void shutdown() override;
    // The orderly end has run (it may come while start() still runs, before the event loop).
    bool shut_down() const { return shutdown_.started(); }

    PlayerState& state() { return state_; }
    MainWindowsState& cells() { return cells_; }
    MessageBox& message_box() { return message_box_; }
    MainWindow& main_window() { return main_window_; }
    LoadingWindow& loading_window() { return loading_window_; }
    CommandMailbox& mailbox() { return core_.mailbox(); }
    PlaylistWindow& playlist_window() { return playlist_window_; }
    MainInput& input() { return input_; }
    PopupMenus& menus() { return menus_; }
    OptionsDialog& options_dialog() { return options_dialog_; }
    SntpClient& sntp() { return core_.sntp(); }
    TrackInfoWindow& track_info_window() { return track_info_window_; }
    LyricsWindow& lyrics_window() { return lyrics_window_; }
    Karaoke& karaoke() { return karaoke_; }
    MovieWindows& movie() { return movie_; }

    // Answers the one-file open dialogs in place of the main window's (tests script it); it
    // must outlive the player.
    void set_file_chooser(FileChooser& chooser) { chooser_ = &chooser; }

private:
    QString user_path(const QString& name) const;
    void register_commands();
    // The dialogs, over the main window: the program's message box and the open dialogs.
    int message_box(const QString& text, int style, const QString& title) override;
    QString open_file_at(const QString& filter, const QString& title, const QString& start,
                         const QStringList& sidebar) override;
    QStringList open_files(const QString& filter, const QString& title) override;
    QString choose_folder(const QString& prompt) override;
    void wire_transport();
    void wire_information();
    void wire_lyrics();
    void wire_movie();
    void place_lyrics_window();
    void register_shutdown_steps();
    void load_at_start();
    void reopen_last_file();
    void reload_playlist();
    void clear_speech_and_face();
    // The skin loads' host: the message box, the end of the program, the repeat picture, the
    // start-up speech and resumed playback after the shaping, the seek bar's scale, the movie
    // window's frame.
    void show_message(const QString& text, int style, const QString& title) override;
    void end_program() override;
    int repeat_picture_index() const override;
    void after_shown() override;
    void seek_bar_placed() override;
    void refresh_movie_window() override;
    void show_tray_icon();
    void come_forward() override;
    bool dialog_up() const override;
    int applied_entries() const override;
    void post_word(const QString& word) override;
    bool handles_word(const QString& word) const override;

    PlayerState state_;
    OptionChanges option_changes_{state_.options};
    MainWindowsState cells_;
    InstanceLock instance_lock_;
    FrontRequests front_requests_;
    MainWindow main_window_;
    LoadingWindow loading_window_;
    MessageBox message_box_;
    PopupMenus menus_;
    MainInput input_;
    // The windows as the core's ports. The hosts keep references only, so they name parts
    // built further down.
    MainPlaylistPorts playlist_host_;
    MainPlayerPorts player_ports_;
    MainTransportView transport_view_;
    MainTrackView track_view_;
    MainSeekView seek_view_;
    MainFaceView face_view_;
    MainSpeechView speech_view_;
    MainSkinWindow skin_window_;
    MainClockWordsPort clock_host_;
    PlayerCore core_;
    PlaylistWindow playlist_window_;
    ZipDialog zip_dialog_;
    MainOptionsDialogPort options_host_;
    Mixer mixer_;
    OptionsDialog options_dialog_;
    AssociationsDialog associations_dialog_;
    FileChooser* chooser_ = nullptr;
    MainSettingsPort settings_host_;
    Settings settings_;
    Shutdown shutdown_;
    TrackInfoWindow track_info_window_;
    MediaInfo info_;
    LyricsWindow lyrics_window_;
    MainKaraokePort karaoke_host_;
    Karaoke karaoke_;
    QSystemTrayIcon tray_icon_;
    TrayClicks tray_clicks_;
    QTimer icon_keeper_;
    MainMediaControlsPort media_controls_host_;
    MediaControls media_controls_;
    MovieWindows movie_;
    CharacterMenu character_;
};

} // namespace qub
