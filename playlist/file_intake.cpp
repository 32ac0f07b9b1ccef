/*
 * Turns outside paths into playback state: one file loads alone, several files or a folder become
 * a new playlist through the store, then the port loads the current file. Dropped and command-line
 * paths are routed one by one, with skin packages, skin files and ZIP archives handed to the port
 * instead of becoming entries. A ZIP pauses the routing until its dialog closes, after which the
 * remaining paths continue from the next one. The store's editor buttons are set to fit each case
 * before loading.
 */
#include "playlist/file_intake.h"

#include "common/text_util.h"
#include "playlist/media_files.h"

#include <QFileInfo>

namespace qub {

namespace {
bool ends_with_upper(const QString& path, QStringView ending) {
    // Only the last four characters are upper-cased and compared, so "a.qsf" matches ".QSF" and
    // every ending given must be four characters long.
    return path.right(4).toUpper() == ending;
}
} // namespace

FileIntake::FileIntake(PlaybackState& playback, PlaylistStore& store, IntakePort& port)
    : playback_(playback), store_(store), port_(port) {}

QString FileIntake::scan_pattern() const {
    return folder_scan_pattern(port_.extension_filter_on());
}

// Both lists take the entries; the first loads as entry 0 of the new playlist.
void FileIntake::start_playlist(const QStringList& entries) {
    store_.set_lists(entries);
    // value(0) yields an empty path when the list is empty, so an empty scan leaves no current
    // file.
    playback_.current_file = entries.value(0);
    playback_.current_file_name = file_name_part(playback_.current_file);
    playback_.playlist_mode = true;
}

void FileIntake::open_files(const QStringList& files) {
    if (files.isEmpty())
        return;
    // Several files enable Clear all and Save; a single file is loaded outside playlist mode.
    if (files.size() > 1) {
        start_playlist(files);
        EditorButtons buttons = store_.buttons();
        buttons.clear_all = true;
        buttons.save = true;
        store_.set_buttons(buttons);
    } else {
        playback_.current_file = files.first();
        playback_.current_file_name = file_name_part(playback_.current_file);
        playback_.playlist_mode = false;
    }
    port_.load_current_file();
}

void FileIntake::open_folder(const QString& folder) {
    if (folder.isEmpty())
        return;
    EditorButtons buttons = store_.buttons();
    buttons.remove = false;
    buttons.apply = false;
    buttons.clear_all = true;
    store_.set_buttons(buttons);
    start_playlist(scan_folder(folder, scan_pattern()));
    port_.load_current_file();
}

void FileIntake::take_paths(const QStringList& paths, bool from_command_line) {
    if (from_command_line)
        port_.turn_auto_play_on();
    route_from(paths, 0, {});
}

void FileIntake::route_from(QStringList paths, qsizetype next, QStringList left) {
    for (; next < paths.size(); ++next) {
        const QString& path = paths[next];
        if (ends_with_upper(path, u".QZP")) {
            port_.install_skin_package(path);
        } else if (ends_with_upper(path, u".QSF")) {
            port_.change_skin(path);
        } else if (ends_with_upper(path, u".ZIP")) {
            // The rest waits for this archive's dialog to close.
            port_.open_zip(path, [this, paths, next, left] { route_from(paths, next + 1, left); });
            return;
        } else {
            left.append(path);
        }
    }
    // Skins, packages and archives were taken by the loader and their installers; they never
    // become entries.
    if (!left.isEmpty())
        load_paths(left);
}

void FileIntake::load_paths(const QStringList& paths) {
    EditorButtons buttons = store_.buttons();
    buttons.remove = false;
    buttons.apply = false;
    // A single path that is not a file is scanned as a folder; a single file is taken whatever its
    // extension.
    if (paths.size() == 1) {
        const QString& path = paths.first();
        buttons.clear_all = false;
        if (QFileInfo(path).isFile()) {
            store_.set_buttons(buttons);
            playback_.current_file = path;
            playback_.current_file_name = file_name_part(path);
            playback_.playlist_mode = false;
        } else {
            buttons.clear_all = true;
            store_.set_buttons(buttons);
            start_playlist(scan_folder(path, scan_pattern()));
        }
    } else {
        const bool filter = port_.extension_filter_on();
        QStringList entries;
        for (const QString& path : paths) {
            if (QFileInfo(path).isFile()) {
                // With the filter on, loose files of other extensions are dropped, while folders
                // are scanned with the filter's own pattern.
                if (!filter || has_media_extension(path))
                    entries.append(path);
            } else {
                entries.append(scan_folder(path, scan_pattern()));
            }
        }
        buttons.clear_all = true;
        buttons.save = true;
        store_.set_buttons(buttons);
        start_playlist(entries);
    }
    port_.load_current_file();
}

} // namespace qub
