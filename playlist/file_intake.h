#pragma once

#include "common/player_state.h"
#include "playlist/playlist_store.h"

#include <QStringList>
#include <functional>

namespace qub {

// What the intake needs of the rest of the player.
class IntakePort {
public:
    virtual ~IntakePort() = default;
    virtual bool extension_filter_on() const = 0; // only files of known extensions are taken
    virtual void load_current_file() = 0;         // loads the current file
    virtual void install_skin_package(const QString& package) = 0;
    // A skin file opened with the player becomes its skin.
    virtual void change_skin(const QString& skin_file) = 0;
    // Shows the ZIP dialog for the archive; `closed` runs once it has closed.
    virtual void open_zip(const QString& archive, std::function<void()> closed) = 0;
    // The command line turns "ロード後自動再生" on (and it stays on).
    virtual void turn_auto_play_on() = 0;
};

// Media from outside the playlist window: the open-files and open-folder commands, drops on
// the main window and the command line. Each path list either becomes a new playlist whose
// first entry loads, or one file loads alone; skin files, skin packages and ZIP archives go to
// the skin loader and their installers instead. Widget-free: dialogs and the loader come in through
// the port.
class FileIntake {
public:
    FileIntake(PlaybackState& playback, PlaylistStore& store, IntakePort& port);

    // `oppfile_s` after the dialog: the chosen files in the dialog's order (none: nothing).
    void open_files(const QStringList& files);
    // `oppfolder_s` after the folder browser ("" when it was cancelled).
    void open_folder(const QString& folder);
    // The main-window drop (`from_command_line` false) and `DD_in` (true). Archives are routed
    // first, one at a time: a ZIP archive's dialog must close before the next path is looked
    // at, while the rest of the program keeps running.
    void take_paths(const QStringList& paths, bool from_command_line);

private:
    void route_from(QStringList paths, qsizetype next, QStringList left);
    void load_paths(const QStringList& paths);
    void start_playlist(const QStringList& entries);
    QString scan_pattern() const;

    PlaybackState& playback_;
    PlaylistStore& store_;
    IntakePort& port_;
};

} // namespace qub
