#pragma once

#include "app/character_host.h"
#include "app/clock_host.h"
#include "app/command_line.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/front_request.h"
#include "app/instance_lock.h"
#include "app/karaoke_host.h"
#include "app/main_input.h"
#include "app/media_controls_host.h"
#include "app/movie.h"
#include "app/msgbox.h"
#include "app/options_host.h"
#include "app/player_core.h"
#include "app/player_ports_host.h"
#include "app/playlist_host.h"
#include "app/popup_menus.h"
#include "app/settings_file.h"
#include "app/settings_host.h"
#include "app/shutdown.h"
#include "app/skin_window.h"
#include "app/transport_view.h"
#include "app/tray_clicks.h"
#include "common/dialogs.h"
#include "common/player_state.h"
#include "info/form8.h"
#include "info/form9.h"
#include "info/karaoke.h"
#include "info/media_info.h"
#include "playlist/form3.h"
#include "system/form10.h"
#include "system/form11.h"
#include "system/form4.h"
#include "system/mixer.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

namespace qub {

// The player: owns the player state, the windows and the parts that work on them, runs the
// start-up sequence and the one shutdown. Windows and parts get the state by reference; none
// keeps a copy.
class Application : public QObject, private SkinWindowHost, private PlayerActions, private Dialogs {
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
    WindowCells& cells() { return cells_; }
    msgboxF& message_box() { return msgbox_; }
    Form1& form1() { return form1_; }
    Form2& form2() { return form2_; }
    CommandMailbox& mailbox() { return core_.mailbox(); }
    Form3& form3() { return form3_; }
    MainInput& input() { return input_; }
    PopupMenus& menus() { return menus_; }
    Form4& form4() { return form4_; }
    SNTPControl& sntpClock() { return core_.sntp(); }
    Form8& form8() { return form8_; }
    Form9& form9() { return form9_; }
    Karaoke& karaoke() { return karaoke_; }
    Movie& movie() { return movie_; }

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
    WindowCells cells_;
    InstanceLock instance_lock_;
    FrontRequests front_requests_;
    Form1 form1_;
    Form2 form2_;
    msgboxF msgbox_;
    PopupMenus menus_;
    MainInput input_;
    // The windows as the core's ports. The hosts keep references only, so they name parts
    // built further down.
    MainPlaylistHost playlist_host_;
    MainPlayerPorts player_ports_;
    MainTransportView transport_view_;
    MainTrackView track_view_;
    MainSeekView seek_view_;
    MainFaceView face_view_;
    MainSpeechView speech_view_;
    MainSkinWindow skin_window_;
    MainClockHost clock_host_;
    PlayerCore core_;
    Form3 form3_;
    Form10 form10_;
    MainOptionsHost options_host_;
    Mixer mixer_;
    Form4 form4_;
    Form11 form11_;
    FileChooser* chooser_ = nullptr;
    MainSettingsHost settings_host_;
    Settings settings_;
    Shutdown shutdown_;
    Form8 form8_;
    MediaInfo info_;
    Form9 form9_;
    MainKaraokeHost karaoke_host_;
    Karaoke karaoke_;
    QSystemTrayIcon tray_icon_;
    TrayClicks tray_clicks_;
    QTimer icon_keeper_; // Timer2
    MainMediaControlsHost media_controls_host_;
    MediaControls media_controls_;
    Movie movie_;
    CharacterHost character_;
};

} // namespace qub
