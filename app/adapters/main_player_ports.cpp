/*
 * Implements the playback ports by forwarding each call to the window or reader that does the
 * work. After tags or MIDI titles are read, the tray's track display is also updated. The speech
 * writer's instant-text option and scratch-file removal are served from the player state.
 */
#include "app/adapters/main_player_ports.h"

#include "app/windows/message_box.h"
#include "app/windows/movie_windows.h"
#include "app/windows/tray_icon.h"
#include "common/player_state.h"
#include "common/text_util.h"
#include "info/karaoke.h"
#include "info/lyrics_window.h"
#include "info/media_info.h"
#include "playlist/playlist_window.h"

#include <QFile>

namespace qub {

bool MainPlayerPorts::auto_play() const {
    return parts_.state.options.auto_play;
}

void MainPlayerPorts::hide_message_box() {
    parts_.message_box.hide();
}

void MainPlayerPorts::enter_single_file_mode() {
    parts_.playlist.store().enter_single_file_mode();
}

void MainPlayerPorts::highlight_current_row() {
    parts_.playlist.highlight_current_row();
}

QString MainPlayerPorts::applied_entry(int index) const {
    // QList::value gives an empty string for an index outside the applied list, instead of
    // failing.
    return parts_.playlist.store().applied().value(index);
}

void MainPlayerPorts::read_tags(const QString& path) {
    parts_.info.read_tags(path);
    // With no title tag, the tray falls back to the file name part of the path.
    const QString title = parts_.state.info.tag_title.value_or(file_name_part(path));
    parts_.tray.show_track(title, parts_.info.tags()[TagField::Artist].text);
}

QString MainPlayerPorts::midi_check(const QString& path) {
    // Qualified with qub:: so it calls the free function and not this member, which would call
    // itself.
    return qub::midi_check(path);
}

QString MainPlayerPorts::midi_read(const QString& path) {
    const QString title = parts_.info.midi_read(path);
    // An empty MIDI title leaves the tray's display as it was, but is still returned.
    if (!title.isEmpty())
        parts_.tray.show_track(title, {});
    return title;
}

void MainPlayerPorts::load_lyrics() {
    parts_.karaoke.load_lyrics();
}

void MainPlayerPorts::hide_window() {
    parts_.lyrics_window.hide_window();
}

void MainPlayerPorts::set_resync_flag() {
    parts_.karaoke.set_resync_flag();
}

void MainPlayerPorts::setup(QSize picture, bool full_screen_step) {
    parts_.movie.setup(picture, full_screen_step);
}

void MainPlayerPorts::no_picture() {
    parts_.movie.no_picture();
}

void MainPlayerPorts::hide() {
    parts_.movie.close_movie_window();
}

bool MainPlayerPorts::shown() const {
    return parts_.movie.window_shown();
}

bool MainPlayerPorts::instant() const {
    return parts_.state.options.text_at_once;
}

void MainPlayerPorts::delete_scratch() {
    // Removing a temp.dat that does not exist fails quietly; the result is not checked.
    QFile::remove(parts_.state.program.places.user_file(QStringLiteral("temp.dat")));
}

} // namespace qub
