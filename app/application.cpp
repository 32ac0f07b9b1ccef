#include "app/application.h"

#include "app/core/playlist_default.h"
#include "app/process/shell_commands.h"
#include "app/process/updater_handover.h"
#include "app/windows/screen_units.h"
#include "common/paths.h"
#include "common/startup_trace.h"
#include "common/text_util.h"
#include "playback/gst_engine.h"
#include "playlist/folder_browser.h"
#include "playlist/media_files.h"
#include "skin/random_source.h"
#include "system/process_priority.h"
#include "system/zip_commands.h"
#include "time/time_servers.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QScreen>
#include <QThread>
#include <QUrl>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcApp, "qub.app")
} // namespace

Application::Application(const QString& program_folder, const CommandLine& command_line)
    : Application(FilePlaces::decide(program_folder), command_line) {}

Application::Application(const FilePlaces& places, const CommandLine& command_line)
    : instance_lock_(places.program_folder()), front_requests_(*this), main_window_(state_),
      message_box_(), menus_(&loading_window_, *this),
      input_(state_, option_changes_, cells_, main_window_, loading_window_, menus_, *this),
      playlist_host_({.state = state_,
                      .core = core_,
                      .menus = menus_,
                      .main_window = main_window_,
                      .zip_window = zip_dialog_,
                      .message_box = message_box_}),
      player_ports_({.state = state_,
                     .message_box = message_box_,
                     .playlist = playlist_window_,
                     .info = info_,
                     .karaoke = karaoke_,
                     .lyrics_window = lyrics_window_,
                     .movie = movie_}),
      transport_view_(main_window_), track_view_(main_window_, menus_), seek_view_(main_window_),
      face_view_(main_window_), speech_view_(main_window_),
      skin_window_(state_, main_window_, loading_window_, *this), clock_host_(options_dialog_),
      core_(
          state_,
          {real_time_source(), real_system_clock(), system_random(), std::make_unique<GstEngine>()},
          {.views = {transport_view_, track_view_, seek_view_},
           .face = face_view_,
           .speech = speech_view_,
           .speech_port = player_ports_,
           .skin = skin_window_,
           .load = player_ports_,
           .playlist = player_ports_,
           .tags = player_ports_,
           .lyrics = player_ports_,
           .movie = player_ports_,
           .intake = playlist_host_,
           .clock_words = clock_host_,
           .dialogs = *this}),
      playlist_window_(core_.playlist(), state_.playback, playlist_host_),
      zip_dialog_(&main_window_, &message_box_),
      options_host_(state_, main_window_, playlist_window_, movie_),
      options_dialog_(state_.options, option_changes_, state_.program.places, mixer_,
                      core_.repeat(), options_host_, message_box_, menus_.priority,
                      time_server_names()),
      associations_dialog_(state_.options, state_.program.places, &options_dialog_),
      settings_host_({cells_, main_window_, loading_window_, playlist_window_, options_dialog_,
                      associations_dialog_}),
      info_(state_.info, track_info_window_),
      karaoke_host_(core_.media(), state_, real_time_source(), message_box_),
      karaoke_(state_.playback, state_.info, info_, lyrics_window_, karaoke_host_,
               real_time_source()),
      tray_clicks_(tray_icon_, {.state = state_,
                                .main_window = main_window_,
                                .menus = menus_,
                                .input = input_,
                                .player = *this}),
      media_controls_host_({.mailbox = core_.mailbox(),
                            .state = state_,
                            .transport = core_.transport(),
                            .info = info_,
                            .media = core_.media(),
                            .seek_bar = core_.seek_bar(),
                            .player = *this}),
      media_controls_(media_controls_host_),
      movie_(cells_, state_, core_.device(), core_.media(), core_.skin_tables(), main_window_,
             menus_, core_.mailbox(), message_box_),
      character_({state_, core_.skin_tables(), core_.device().engine(), core_.face(),
                  core_.speech(), core_.transport(), menus_, real_time_source()}) {
    state_.program.places = places;
    character_.load_settings();
    state_.program.started_with_files = command_line.started_with_files;
    state_.program.command_line_files = command_line.files;
    connect(&main_window_, &MainWindow::close_requested, this, &Application::shutdown);
    connect(&loading_window_, &LoadingWindow::end_requested, this, &Application::shutdown);
    connect(&main_window_, &MainWindow::touch_pressed, this,
            [this](int, int button) { core_.touch().mouse_down(button); });
    connect(&main_window_, &MainWindow::touch_clicked, this,
            [this](int area) { core_.touch().click(area); });
    connect(&main_window_, &MainWindow::touch_double_clicked, this,
            [this](int area) { core_.touch().double_click(area); });
    // The session ending closes the player like any other close, so nothing is lost.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &Application::shutdown);
    connect(&playlist_window_.store(), &PlaylistStore::applied_changed, this,
            [this] { core_.device().warm_up_for(playlist_window_.store().applied()); });
    wire_transport();
    wire_information();
    wire_lyrics();
    wire_movie();
    register_commands();
    register_shutdown_steps();
    connect(menus_.options, &QAction::triggered, this, [this] { options_dialog_.open_dialog(); });
    connect(&options_dialog_, &OptionsDialog::associations_requested, &associations_dialog_,
            &AssociationsDialog::open_dialog);
    menus_.options->setEnabled(true);
    input_.add_topmost_window(&playlist_window_, [] { return false; });
    tray_icon_.setToolTip(QStringLiteral("Q,U,B, DovazIzadur"));
    // The icon comes back within half a second when the notification area is rebuilt.
    icon_keeper_.setInterval(500);
    connect(&icon_keeper_, &QTimer::timeout, this, [this] {
        if (cells_.tray_icon_present && !tray_icon_.isVisible())
            show_tray_icon();
    });
    menus_.refresh_enabled();
}

Application::~Application() = default;

QString Application::user_path(const QString& name) const {
    return state_.program.places.user_file(name);
}

void Application::wire_transport() {
    // A picture button's press and release go to one part's pair of handlers.
    const auto wire = [this](Button button, auto& part, auto press, auto release) {
        input_.set_button_handlers(
            button, [&part, press](Qt::MouseButton b) { (part.*press)(b); },
            [&part, release](Qt::MouseButton b) { (part.*release)(b); });
    };
    wire(Button::Play, core_.transport(), &Transport::play_press, &Transport::play_release);
    wire(Button::Pause, core_.transport(), &Transport::pause_press, &Transport::pause_release);
    wire(Button::Stop, core_.transport(), &Transport::stop_press, &Transport::stop_release);
    wire(Button::Next, core_.tracks(), &TrackChange::next_press, &TrackChange::next_release);
    wire(Button::Previous, core_.tracks(), &TrackChange::previous_press,
         &TrackChange::previous_release);
    wire(Button::Repeat, core_.tracks(), &TrackChange::repeat_press, &TrackChange::repeat_release);
    wire(Button::Rewind, core_.seek_bar(), &SeekBar::rewind_press, &SeekBar::rewind_release);
    wire(Button::FastForward, core_.seek_bar(), &SeekBar::fast_forward_press,
         &SeekBar::fast_forward_release);
    connect(&main_window_, &MainWindow::seek_bar_pressed, this,
            [this](Qt::MouseButton b, double x) { core_.seek_bar().bar_press(b, x); });
    connect(&main_window_, &MainWindow::seek_knob_pressed, this,
            [this](Qt::MouseButton b, int x) { core_.seek_bar().knob_press(b, x); });
    connect(&main_window_, &MainWindow::seek_knob_moved, this,
            [this](Qt::MouseButtons b, int x) { core_.seek_bar().knob_move(b, x); });
    connect(&main_window_, &MainWindow::seek_knob_released, this,
            [this](Qt::MouseButton b) { core_.seek_bar().knob_release(b); });
    connect(menus_.repeat_off, &QAction::triggered, this,
            [this] { core_.repeat().choose(RepeatMode::Normal); });
    connect(menus_.repeat_one, &QAction::triggered, this,
            [this] { core_.repeat().choose(RepeatMode::OneTrack); });
    connect(menus_.repeat_all, &QAction::triggered, this,
            [this] { core_.repeat().choose(RepeatMode::AllTracks); });
    for (QAction* mode : {menus_.repeat_off, menus_.repeat_one, menus_.repeat_all})
        mode->setEnabled(true);
}

// The menu item "MP3/MIDI 情報(&I)" is disabled exactly while the information window is open.
void Application::wire_information() {
    menus_.information->setEnabled(true);
    connect(menus_.information, &QAction::triggered, this, [this] {
        track_info_window_.open_window(state_.options.always_on_top);
        menus_.information->setEnabled(false);
    });
    connect(&track_info_window_, &TrackInfoWindow::closed_by_user, this,
            [this] { menus_.information->setEnabled(true); });
    input_.add_topmost_window(&track_info_window_,
                              [this] { return menus_.information->isEnabled(); });
}

// The lyrics window's menu, its place among the topmost windows and the smoothing option.
void Application::wire_lyrics() {
    menus_.lyrics_minimise->setEnabled(true);
    connect(menus_.lyrics_minimise, &QAction::triggered, &lyrics_window_, &QWidget::showMinimized);
    connect(&lyrics_window_, &LyricsWindow::menu_requested, this,
            [this](const QPoint& at) { menus_.lyrics->popup(at); });
    input_.add_topmost_window(&lyrics_window_, [this] { return !state_.info.lyrics_window_shown; });
    // "スムージング": the settings reader writes it through the same changes.
    connect(&option_changes_, &OptionChanges::smoothing_changed, this,
            [this](bool on) { karaoke_.smoothing_changed(on); });
}

// The movie window and full screen among the topmost windows.
void Application::wire_movie() {
    input_.add_topmost_window(&movie_.movie_window(), [this] { return !cells_.movie_window_flag; });
    input_.add_topmost_window(&movie_.full_screen_window(),
                              [this] { return !cells_.full_screen_flag; });
}

// Above the main window by 870 twips (58 pixels), kept on the screen.
void Application::place_lyrics_window() {
    QPoint place = main_window_.pos() - QPoint(0, 58);
    if (const QScreen* screen = main_window_.screen()) {
        const QRect area = screen->geometry();
        place.setX(std::max(0, std::min(place.x(), area.width() - lyrics_window_.width())));
        place.setY(std::max(0, std::min(place.y(), area.height() - lyrics_window_.height())));
    }
    lyrics_window_.move(place);
}

int Application::message_box(const QString& text, int style, const QString& title) {
    return message_box_.ask(text, style, title);
}

QStringList Application::open_files(const QString& filter, const QString& title) {
    return QFileDialog::getOpenFileNames(&main_window_, title, {}, dialog_filter(filter));
}

// The playlist window takes no input while the folder browser is up.
QString Application::choose_folder(const QString& prompt) {
    playlist_window_.setEnabled(false);
    const QString folder = qub::choose_folder(&main_window_, prompt);
    playlist_window_.setEnabled(true);
    return folder;
}

QString Application::open_file_at(const QString& filter, const QString& title, const QString& start,
                                  const QStringList& sidebar) {
    if (chooser_)
        return chooser_->open_file_at(filter, title, start, sidebar);
    QFileDialog dialog(&main_window_, title, start, dialog_filter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    QList<QUrl> places = dialog.sidebarUrls();
    for (const QString& folder : sidebar)
        places.append(QUrl::fromLocalFile(folder));
    dialog.setSidebarUrls(places);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The windows' words; the core registered its own.
void Application::register_commands() {
    register_zip_commands(core_.dispatcher(), zip_dialog_, *this);
    register_playlist_window_command(core_.dispatcher(), playlist_window_, state_.options);
    register_movie_commands(core_.dispatcher(), movie_);
    register_shell_commands(core_.dispatcher(), state_.program.places, message_box_, *this);
    // The skin version button posts "5" on its release.
    input_.set_picture_button(Button::SkinVersion,
                              [this] { core_.mailbox().post(QStringLiteral("5")); });
    connect(&main_window_, &MainWindow::paths_dropped, this,
            [this](const QStringList& paths) { core_.intake().take_paths(paths, false); });
    menus_.network_update->setEnabled(true);
    connect(menus_.network_update, &QAction::triggered, this, [this] {
        ask_network_update(
            state_.program.places, message_box_,
            [] {
                set_normal_priority();
                QApplication::processEvents();
                QThread::msleep(1);
            },
            [this](const QString& word) { core_.mailbox().post(word); });
    });
}

void Application::register_shutdown_steps() {
    shutdown_.set_step(ShutdownStep::NormalPriority, [] { set_normal_priority(); });
    shutdown_.set_step(ShutdownStep::LetEventsRun, [] {
        QApplication::processEvents();
        QThread::msleep(1);
    });
    shutdown_.set_step(ShutdownStep::CloseMedia, [this] {
        core_.media().media_close();
        lyrics_window_.hide_window();
    });
    shutdown_.set_step(ShutdownStep::DeleteScratchFiles,
                       [this] { delete_scratch_files(state_.program.places); });
    shutdown_.set_step(ShutdownStep::WriteSettings, [this] {
        if (!save_settings(user_path(QStringLiteral("config.ini")), settings_, state_,
                           core_.repeat(), settings_host_))
            qCWarning(lcApp) << "config.ini could not be written";
    });
    shutdown_.set_step(ShutdownStep::WritePlaylist, [this] {
        save_default_playlist(user_path(QStringLiteral("default.m3u")),
                              playlist_window_.store().applied(),
                              state_.playback.playlist_last_index);
    });
    shutdown_.set_step(ShutdownStep::RestoreMixer,
                       [this] { options_dialog_.volume().restore_volumes(); });
    shutdown_.set_step(ShutdownStep::CloseMixer, [this] { options_dialog_.volume().close(); });
    shutdown_.set_step(ShutdownStep::RemoveTrayIcon, [this] {
        icon_keeper_.stop();
        tray_icon_.hide();
    });
    shutdown_.set_step(ShutdownStep::EndProgram, [this] {
        message_box_.hide();
        main_window_.hide();
        loading_window_.hide();
        // Not quit(): that first closes the windows, and the options dialog takes a close as its
        // OK, which shows the main window again; Qt then refuses the quit and the player would
        // run on with its media closed.
        QCoreApplication::exit(0);
    });
}

bool Application::start() {
    // Instance rule: a second start without files ends here, after asking the running player
    // to come forward; one with files runs on its own.
    if (!instance_lock_.acquire()) {
        if (!state_.program.started_with_files) {
            ask_player_to_come_forward(instance_lock_.channel_path());
            return false;
        }
    } else {
        front_requests_.listen(instance_lock_.channel_path());
    }

    state_.playback.seek_drag_flag = false;
    state_.playback.repeat_index = 0;
    state_.program.path_separator = path_separator(state_.program.places.program_folder());

    install_new_updater(state_.program.places);

    state_.skin.loading_flag = true;
    state_.options.mixer_device_index = 0;
    cells_.tray_icon_present = false;
    QApplication::processEvents();

    const QScreen* screen = main_window_.screen();
    const double tpp = twips_per_pixel(screen);
    const QSize screen_px = screen ? screen->size() : QSize(1024, 768);
    const SettingsEnvironment env{state_.program.places.program_folder(), screen_px.width() * tpp,
                                  screen_px.height() * tpp};
    settings_ = read_settings(user_path(QStringLiteral("config.ini")), env,
                              {state_, option_changes_, core_.repeat()}, settings_host_);
    startup_mark("settings read");
    options_dialog_.volume().start_up();
    startup_mark("mixer opened");

    // The loading window shows before the files load: loading them shows nothing, and the
    // window is up sooner.
    track_info_window_.move(main_window_.pos());
    place_lyrics_window();
    main_window_.hide();
    loading_window_.show();
    QApplication::processEvents();
    startup_mark("loading window shown");
    core_.device().warm_up();
    reopen_last_file();
    startup_mark("last file reopened");
    reload_playlist();
    startup_mark("playlist reloaded");
    show_tray_icon();
    cells_.tray_icon_present = true;
    icon_keeper_.start();
    info_.id3_read(state_.playback.current_file);
    startup_mark("tray icon shown");

    QApplication::processEvents();
    QThread::msleep(1);
    core_.loader().load_skin();
    startup_mark("skin loaded");

    if (state_.program.started_with_files)
        core_.mailbox().post(QStringLiteral("32"));
    media_controls_.register_on_session_bus();
    return true;
}

void Application::clear_speech_and_face() {
    main_window_.speech()->clear();
    main_window_.face()->clear();
}

// The start-up load of the current file, with the seek bar's scale set for its length.
void Application::load_at_start() {
    core_.media().media_load(state_.playback.current_file, true);
    core_.seek_bar().reset();
}

void Application::reopen_last_file() {
    if (state_.playback.current_file.isEmpty())
        return;
    load_at_start();
    clear_speech_and_face();
    state_.playback.play_state = PlayState::Stopped;
    cells_.full_screen_flag = false;
    core_.speech().prepare(state_.playback.current_file_name);
    core_.transport().write_load_display();
}

void Application::reload_playlist() {
    const std::optional<QStringList> entries =
        read_default_playlist(user_path(QStringLiteral("default.m3u")));
    if (!entries)
        return;
    PlaylistStore& store = playlist_window_.store();
    store.set_lists(*entries);
    // The restored list can be cleared and saved at once, as after the window closes.
    EditorButtons buttons = store.buttons();
    buttons.clear_all = buttons.save = !entries->isEmpty();
    store.set_buttons(buttons);
    // A saved playlist wins over the last file: its first entry becomes the current file.
    state_.playback.current_file = entries->first();
    core_.media().media_close();
    load_at_start();
    clear_speech_and_face();
    state_.playback.play_state = PlayState::Stopped;
    cells_.rewind_hold_flag = false;
    cells_.wind_hold_flag = false;
    cells_.movie_window_flag = false;
    cells_.going_to_tray = false;
    core_.speech().prepare(file_name_part(state_.playback.current_file));
    core_.transport().write_load_display();
}

// The notification-area icon shows the main window's current icon (the skin's "#icon=").
void Application::show_tray_icon() {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    tray_icon_.setIcon(main_window_.windowIcon());
    tray_icon_.show();
}

// A second start without files: the main window shows and comes to the front, wherever it was
// (in the notification area, on the task bar, behind other windows). While a skin loads the
// window comes up by itself at the end.
void Application::come_forward() {
    if (state_.skin.loading_flag)
        return;
    input_.restore_from_tray();
    main_window_.raise();
    main_window_.activateWindow();
}

void Application::post_word(const QString& word) {
    core_.mailbox().post(word);
}

bool Application::handles_word(const QString& word) const {
    return core_.dispatcher().handles(word);
}

bool Application::dialog_up() const {
    return options_dialog_.isVisible() || message_box_.isVisible();
}

int Application::applied_entries() const {
    return int(playlist_window_.store().applied().size());
}

void Application::show_message(const QString& text, int style, const QString& title) {
    message_box(text, style, title);
}

void Application::end_program() {
    shutdown();
}

int Application::repeat_picture_index() const {
    return core_.repeat().picture();
}

void Application::seek_bar_placed() {
    core_.seek_bar().reset();
}

void Application::refresh_movie_window() {
    movie_.skin_loaded();
}

void Application::after_shown() {
    show_tray_icon();
    // The start-up load: the character says the name of the reopened file.
    if (!state_.speech.text.isEmpty() && !state_.skin.changed_flag)
        core_.speech().write_line();
    // A skin changed during playback: play goes on with the new skin's face and line.
    if (state_.playback.play_state == PlayState::Playing) {
        main_window_.speech()->clear();
        state_.playback.play_state = PlayState::Resume;
        core_.transport().play_release(Qt::LeftButton);
    }
    startup_mark("main window shown");
    qCInfo(lcApp) << "main window shown";
}

void Application::shutdown() {
    shutdown_.run();
}

} // namespace qub
