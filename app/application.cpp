/*
 * Builds the whole player as members of Application and starts it. The initialiser list hands the
 * parts to one another by reference, some of them named later in the list (core_, movie_,
 * playlist_window_, settings_). That works only if those constructors just store the references
 * and do not call through them before the referenced part is built. start then claims the single
 * instance and reads the settings and options. It then shows the loading window, restores the last
 * file and playlist, loads the skin, and posts the start-up word when files came on the command
 * line.
 */
#include "app/application.h"

#include "app/process/updater_handover.h"
#include "app/settings/options_file.h"
#include "app/settings/settings_reader.h"
#include "app/windows/start_up_windows.h"
#include "common/paths.h"
#include "common/startup_trace.h"
#include "playback/gst_engine.h"
#include "skin/random_source.h"
#include "time/system_clock.h"
#include "time/time_servers.h"

namespace qub {

namespace {

// Only the file places and the command line's file facts are filled in; every other field keeps
// PlayerState's defaults until start reads the settings.
PlayerState initial_state(const FilePlaces& places, const CommandLine& command_line) {
    PlayerState state;
    state.program.places = places;
    state.program.started_with_files = command_line.started_with_files;
    state.program.command_line_files = command_line.files;
    return state;
}

} // namespace

// The services a real run uses: the real time source, the system clock, the system random source
// and a new GstEngine owned through unique_ptr.
PlayerCore::Services real_player_services() {
    return {real_time_source(), real_system_clock(), system_random(),
            std::make_unique<GstEngine>()};
}

// Delegates once FilePlaces::decide has worked out the file places from the program folder.
Application::Application(const QString& program_folder, const CommandLine& command_line,
                         PlayerCore::Services services, FileChooser* chooser)
    : Application(FilePlaces::decide(program_folder), command_line, std::move(services), chooser) {}

Application::Application(const FilePlaces& places, const CommandLine& command_line,
                         PlayerCore::Services services, FileChooser* chooser)
    : state_(initial_state(places, command_line)), main_window_(state_, services.time),
      message_box_(services.time), tray_(main_window_),
      player_actions_({state_, core_, main_window_, loading_window_, message_box_, input_,
                       options_dialog_, shutdown_}),
      instance_lock_(places.program_folder()), front_requests_(player_actions_),
      menus_(&loading_window_, player_actions_), transport_buttons_(core_),
      input_(state_, option_changes_, cells_, main_window_, loading_window_, menus_,
             player_actions_, transport_buttons_),
      dialogs_(main_window_, message_box_, playlist_window_, chooser),
      playlist_ports_({.state = state_,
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
                     .movie = movie_,
                     .tray = tray_}),
      transport_view_(main_window_), track_view_(main_window_, menus_), seek_view_(main_window_),
      face_view_(main_window_), speech_view_(main_window_),
      skin_window_port_({message_box_, player_actions_, core_, movie_, tray_}),
      skin_window_(state_, main_window_, loading_window_, skin_window_port_),
      core_(state_, std::move(services),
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
             .intake = playlist_ports_,
             .clock_words = clock_words_,
             .dialogs = dialogs_}),
      playlist_window_(core_.playlist(), state_.playback, playlist_ports_),
      zip_dialog_(&main_window_, &message_box_),
      options_port_(state_, main_window_, playlist_window_, movie_), sound_output_(core_.device()),
      options_dialog_(state_.options, option_changes_, state_.program.places, mixer_, sound_output_,
                      core_.time(), core_.repeat(), options_port_, message_box_, menus_.priority,
                      time_server_names()),
      associations_dialog_(state_.options, state_.program.places, &options_dialog_),
      settings_port_({cells_, main_window_, loading_window_, playlist_window_, options_dialog_,
                      associations_dialog_}),
      info_(state_.info, track_info_window_),
      karaoke_port_(core_.media(), state_, core_.time(), message_box_),
      karaoke_(state_.playback, state_.info, info_, lyrics_window_, karaoke_port_, core_.time()),
      tray_clicks_(tray_.icon(), {.state = state_,
                                  .main_window = main_window_,
                                  .menus = menus_,
                                  .input = input_,
                                  .player = player_actions_}),
      media_controls_port_({.mailbox = core_.mailbox(),
                            .state = state_,
                            .transport = core_.transport(),
                            .info = info_,
                            .media = core_.media(),
                            .seek_bar = core_.seek_bar(),
                            .volume = options_dialog_.volume(),
                            .player = player_actions_}),
      media_controls_(media_controls_port_),
      movie_(cells_, state_, core_.device(), core_.media(), core_.skin_tables(), main_window_,
             menus_, core_.mailbox(), message_box_),
      character_({state_, core_.skin_tables(), core_.device().engine(), core_.face(),
                  core_.speech(), core_.transport(), menus_, core_.time()}),
      shutdown_steps_({state_, core_, settings_, settings_port_, options_dialog_, lyrics_window_,
                       tray_, message_box_, main_window_, loading_window_}),
      shutdown_(shutdown_steps_),
      wiring_({state_, core_, player_actions_, dialogs_, option_changes_, main_window_, menus_,
               input_, message_box_, playlist_window_, track_info_window_, lyrics_window_, karaoke_,
               movie_, options_dialog_, associations_dialog_, zip_dialog_}) {}

Application::~Application() = default;

// When claim_start declines, false is returned before any setting is read or any window is shown.
bool Application::start() {
    const FilePlaces& places = state_.program.places;
    if (!claim_start(instance_lock_, front_requests_, state_.program.started_with_files))
        return false;
    state_.program.path_separator = path_separator(places.program_folder());
    install_new_updater(places);
    // The skin loading flag is raised before the settings are read and before the skin load.
    state_.skin.loading_flag = true;
    character_.load_settings();

    // The result is assigned to settings_, which shutdown_steps_ already holds by reference, so
    // the shutdown steps see these settings.
    settings_ = read_settings(places.user_file(QStringLiteral("config.ini")),
                              settings_port_.environment(places.program_folder()),
                              {state_, option_changes_, core_.repeat()}, settings_port_);
    read_options_file(places.user_file(QString::fromUtf16(kOptionsFileName)), state_.options);
    // The saved priority is applied only after both config.ini and the options file have been
    // read.
    options_dialog_.priority().apply_saved();
    startup_mark("settings read");
    // The mixer is opened here, but any problem it met is only reported after the skin load.
    options_dialog_.volume().start_up();
    startup_mark("mixer opened");

    // The loading window is shown before the device warm-up, the reopening of the last file and
    // the playlist reload, so they all run with it on screen.
    show_loading_window(main_window_, loading_window_, track_info_window_, lyrics_window_);
    core_.device().warm_up();
    core_.reopen_last_file();
    startup_mark("last file reopened");
    core_.reload_playlist(places.user_file(QStringLiteral("default.m3u")));
    startup_mark("playlist reloaded");
    tray_.keep();
    // Tags are read for whatever current_file the reopening left in the playback state.
    player_ports_.read_tags(state_.playback.current_file);
    startup_mark("tray icon shown");

    // The loading window is given its chance to paint before the skin load runs.
    let_loading_window_paint();
    core_.loader().load_skin();
    startup_mark("skin loaded");
    options_dialog_.volume().tell_start_up_problem(); // the main window is up now

    // The word "32" is posted only when the program was started with files.
    if (state_.program.started_with_files)
        core_.mailbox().post(QStringLiteral("32"));
    // Registration on the session bus comes last, after the start-up word is posted, and start
    // then reports success.
    media_controls_.register_on_session_bus();
    return true;
}

} // namespace qub
