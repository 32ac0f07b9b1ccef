/*
 * Connects the main window's signals, the menu actions and the other windows to the core's parts.
 * It then registers the windows' command words with the core's dispatcher, and only after that
 * refreshes which menu items are enabled. The lambdas capture the parts by reference, so every
 * part named in Parts must outlive this object. Connections made with this object as the context
 * end when it is destroyed.
 */
#include "app/adapters/window_wiring.h"

#include "app/core/player_core.h"
#include "app/input/main_input.h"
#include "app/process/shell_commands.h"
#include "app/windows/main_window.h"
#include "app/windows/message_box.h"
#include "app/windows/movie_windows.h"
#include "app/windows/popup_menus.h"
#include "common/option_changes.h"
#include "info/karaoke.h"
#include "info/lyrics_window.h"
#include "info/track_info_window.h"
#include "playlist/playlist_window.h"
#include "system/associations_dialog.h"
#include "system/options_dialog.h"
#include "system/zip_commands.h"
#include "system/zip_dialog.h"

#include <QAction>
#include <QMenu>

namespace qub {

WindowWiring::WindowWiring(const Parts& parts) {
    wire_main_window(parts);
    wire_menus(parts);
    wire_topmost_windows(parts);
    register_commands(parts);
    parts.menus.refresh_enabled();
}

void WindowWiring::wire_main_window(const Parts& parts) {
    MainWindow& window = parts.main_window;
    TouchAreas& touch = parts.core.touch();
    SeekBar& seek_bar = parts.core.seek_bar();
    // The area number of a press is dropped and only the mouse button reaches the touch areas,
    // while click and double-click pass the area number on.
    connect(&window, &MainWindow::touch_pressed, this,
            [&touch](int, int button) { touch.mouse_down(button); });
    connect(&window, &MainWindow::touch_clicked, this, [&touch](int area) { touch.click(area); });
    connect(&window, &MainWindow::touch_double_clicked, this,
            [&touch](int area) { touch.double_click(area); });
    // A bar press carries a double x, while the knob signals carry an int x; each is forwarded
    // unchanged to the seek bar.
    connect(&window, &MainWindow::seek_bar_pressed, this,
            [&seek_bar](Qt::MouseButton b, double x) { seek_bar.bar_press(b, x); });
    connect(&window, &MainWindow::seek_knob_pressed, this,
            [&seek_bar](Qt::MouseButton b, int x) { seek_bar.knob_press(b, x); });
    connect(&window, &MainWindow::seek_knob_moved, this,
            [&seek_bar](Qt::MouseButtons b, int x) { seek_bar.knob_move(b, x); });
    connect(&window, &MainWindow::seek_knob_released, this,
            [&seek_bar](Qt::MouseButton b) { seek_bar.knob_release(b); });
    FileIntake& intake = parts.core.intake();
    connect(&window, &MainWindow::paths_dropped, this,
            [&intake](const QStringList& paths) { intake.take_paths(paths, false); });
}

void WindowWiring::wire_menus(const Parts& parts) {
    PopupMenus& menus = parts.menus;
    RepeatControls& repeat = parts.core.repeat();
    // Each repeat item is paired with its mode so that one loop enables and connects all three.
    // mode is copied into the lambda because the binding refers into this local array, which is
    // gone when the item is triggered.
    const std::pair<QAction*, RepeatMode> repeat_items[] = {
        {menus.repeat_off, RepeatMode::Normal},
        {menus.repeat_one, RepeatMode::OneTrack},
        {menus.repeat_all, RepeatMode::AllTracks}};
    for (const auto& [item, mode] : repeat_items) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [&repeat, mode = mode] { repeat.choose(mode); });
    }

    // "MP3/MIDI 情報(&I)" is disabled exactly while the information window is open.
    TrackInfoWindow& info = parts.track_info_window;
    const OptionState& options = parts.state.options;
    menus.information->setEnabled(true);
    // The always-on-top option is read when the item is triggered, so the setting at that moment
    // is used.
    connect(menus.information, &QAction::triggered, this, [&menus, &info, &options] {
        info.open_window(options.always_on_top);
        menus.information->setEnabled(false);
    });
    // menus.information is the context object here, so this connection ends if that action is
    // destroyed.
    connect(&info, &TrackInfoWindow::closed_by_user, menus.information,
            [&menus] { menus.information->setEnabled(true); });

    LyricsWindow& lyrics = parts.lyrics_window;
    menus.lyrics_minimise->setEnabled(true);
    connect(menus.lyrics_minimise, &QAction::triggered, &lyrics, &QWidget::showMinimized);
    connect(&lyrics, &LyricsWindow::menu_requested, menus.lyrics,
            [&menus](const QPoint& at) { menus.lyrics->popup(at); });
    // The karaoke part is captured by reference through an init-capture, so each smoothing change
    // reaches the live part.
    connect(&parts.option_changes, &OptionChanges::smoothing_changed, this,
            [&karaoke = parts.karaoke](bool on) { karaoke.smoothing_changed(on); });

    menus.options->setEnabled(true);
    connect(menus.options, &QAction::triggered, &parts.options, &OptionsDialog::open_dialog);
    connect(&parts.options, &OptionsDialog::associations_requested, &parts.associations,
            &AssociationsDialog::open_dialog);

    menus.network_update->setEnabled(true);
    // The lambda holds references to the places, the message box and the mailbox, and any word the
    // update check hands to its callback is posted to the core's mailbox.
    connect(menus.network_update, &QAction::triggered, this,
            [&places = parts.state.program.places, &box = parts.message_box,
             &mailbox = parts.core.mailbox()] {
                ask_network_update(places, box, &prepare_for_updater,
                                   [&mailbox](const QString& word) { mailbox.post(word); });
            });
}

// The windows that follow "常に手前に表示(&F)", each with whether it must stay hidden after the
// toggle showed it.
void WindowWiring::wire_topmost_windows(const Parts& parts) {
    // Each window gets a predicate, and true keeps it hidden. The playlist window never stays
    // hidden. The information window stays hidden while its menu item is enabled, which is while
    // the window is closed. The lyrics and movie windows follow their own shown flags.
    MainInput& input = parts.input;
    const PlayerState& state = parts.state;
    QAction* information = parts.menus.information;
    input.add_topmost_window(&parts.playlist_window, [] { return false; });
    input.add_topmost_window(&parts.track_info_window,
                             [information] { return information->isEnabled(); });
    input.add_topmost_window(&parts.lyrics_window,
                             [&state] { return !state.info.lyrics_window_shown; });
    MovieWindows& movie = parts.movie;
    input.add_topmost_window(&movie.movie_window(), [&movie] { return !movie.window_shown(); });
    input.add_topmost_window(&movie.full_screen_window(),
                             [&movie] { return !movie.full_screen(); });
}

// The windows' words; the core registered its own.
void WindowWiring::register_commands(const Parts& parts) {
    // All four sets of words go into the same dispatcher that holds the core's own words.
    Dispatcher& dispatcher = parts.core.dispatcher();
    register_zip_commands(dispatcher, parts.zip, parts.dialogs);
    register_playlist_window_command(dispatcher, parts.playlist_window, parts.state.options);
    register_movie_commands(dispatcher, parts.movie);
    register_shell_commands(dispatcher, parts.state.program.places, parts.message_box,
                            parts.player);
}

} // namespace qub
