/*
 * Drives FileIntake over a real playlist store and real files in a temporary tree. IntakeRig
 * stands in for the intake's port and writes each load, install, skin change, auto-play switch and
 * ZIP open into events as text. The tests check which of these the intake calls and in what order
 * for single files, several paths, folders, skins and archives. The last test posts words to a
 * CommandMailbox on stepped time and checks that the registered intake commands run only once the
 * deferral is due.
 */
#include "common/command_mailbox.h"
#include "common/dialogs.h"
#include "common/dispatcher.h"
#include "playlist/file_intake.h"
#include "playlist/intake_commands.h"
#include "tests/playlist/fixture.h"
#include "tests/support/stepping_time.h"

#include <gtest/gtest.h>

namespace {

using qub::test::FileTree;

// The intake over a real store and real files; loads, installs and ZIP dialogs are recorded.
struct IntakeRig final : qub::IntakePort {
    qub::PlayerState state;
    // The store is declared before the intake because the intake takes it. Members are built in
    // declaration order.
    qub::PlaylistStore store{state.playback};
    bool filter_on = true;
    QStringList events;
    std::function<void()> close_zip; // the open ZIP dialog's close, while one is open
    qub::FileIntake intake{state.playback, store, *this};

    bool extension_filter_on() const override { return filter_on; }
    void load_current_file() override { events << "load " + state.playback.current_file; }
    void install_skin_package(const QString& p) override { events << "install " + p; }
    void change_skin(const QString& p) override { events << "skin " + p; }
    void open_zip(const QString& archive, std::function<void()> closed) override {
        events << "zip " + archive;
        // The intake's callback is kept here. Calling close_zip is what lets the intake go on to
        // the next path.
        close_zip = std::move(closed);
    }
    void turn_auto_play_on() override { events << "auto play on"; }
};

TEST(FileIntake, OneFileLoadsAloneWhateverItsExtension) {
    FileTree files;
    IntakeRig rig;
    const QString notes = files.write("notes.txt");
    // The second argument is auto play. With false, no "auto play on" event comes before the load.
    rig.intake.take_paths({notes}, false);
    EXPECT_EQ(rig.events, QStringList{"load " + notes});
    EXPECT_FALSE(rig.state.playback.playlist_mode);
    EXPECT_EQ(rig.state.playback.current_file_name, QStringLiteral("notes.txt"));
    // A lone file does not enable the playlist's clear-all button.
    EXPECT_FALSE(rig.store.buttons().clear_all);
}

TEST(FileIntake, SeveralPathsBuildAPlaylistFilteredByExtension) {
    FileTree files;
    const QString song = files.write("song.ogg");
    const QString notes = files.write("notes.txt");
    IntakeRig rig;
    // The filter drops notes.txt, so the playlist holds one entry and its last index is 0.
    rig.intake.take_paths({song, notes}, false);
    EXPECT_EQ(rig.store.applied(), QStringList{song});
    EXPECT_EQ(rig.state.playback.playlist_last_index, 0);
    EXPECT_TRUE(rig.state.playback.playlist_mode);
    EXPECT_EQ(rig.events, QStringList{"load " + song});
    EXPECT_TRUE(rig.store.buttons().clear_all);
    EXPECT_TRUE(rig.store.buttons().save);

    IntakeRig unfiltered;
    unfiltered.filter_on = false;
    // With the filter off, both paths are kept. With true, auto play is turned on before the load.
    unfiltered.intake.take_paths({song, notes}, true);
    EXPECT_EQ(unfiltered.store.applied(), QStringList({song, notes}));
    EXPECT_EQ(unfiltered.events, QStringList({"auto play on", "load " + song}));
}

TEST(FileIntake, AFolderExpandsToItsOwnMediaFiles) {
    FileTree files;
    // cover.jpg fails the extension test and sub/c.mp3 lies in a subfolder, so neither is taken.
    // The rest come in name order, a before b.
    files.touch({"album/b.mp3", "album/a.wav", "album/cover.jpg", "album/sub/c.mp3"});
    IntakeRig rig;
    rig.intake.take_paths({files.path("album")}, false);
    const QStringList expected = {files.path("album/a.wav"), files.path("album/b.mp3")};
    EXPECT_EQ(rig.store.applied(), expected);
    EXPECT_EQ(rig.state.playback.current_file, expected[0]);
    EXPECT_EQ(rig.state.playback.current_file_name, QStringLiteral("a.wav"));
    EXPECT_TRUE(rig.state.playback.playlist_mode);

    IntakeRig opened;
    opened.intake.open_folder(files.path("album"));
    EXPECT_EQ(opened.store.applied(), expected);
    // An empty path stands for a cancelled browser and adds no event.
    opened.intake.open_folder({});
    EXPECT_EQ(opened.events.size(), 1) << "a cancelled browser changes nothing";
}

TEST(FileIntake, SkinsLoadPackagesInstallAndArchivesWaitForTheirDialogInTurn) {
    FileTree files;
    const QString package = files.write("skin.QZP");
    const QString skin = files.write("my.qsf");
    const QString first = files.write("a.zip");
    const QString second = files.write("b.ZIP");
    IntakeRig rig;
    // The upper-case .QZP extension still installs, and the .qsf file changes the skin. Neither
    // becomes the current file.
    rig.intake.take_paths({package, skin}, false);
    EXPECT_EQ(rig.events, QStringList({"install " + package, "skin " + skin}));
    EXPECT_TRUE(rig.state.playback.current_file.isEmpty());

    rig.events.clear();
    rig.intake.take_paths({first, second}, false);
    // Only the first archive opens. The second waits until the first dialog closes.
    EXPECT_EQ(rig.events, QStringList{"zip " + first});
    rig.close_zip();
    EXPECT_EQ(rig.events, QStringList({"zip " + first, "zip " + second}));
    rig.close_zip();
    EXPECT_EQ(rig.events.size(), 2) << "nothing loads when every path was an archive";
}

TEST(FileIntake, OpenFilesMakesAListOfSeveralOrLoadsOneAlone) {
    FileTree files;
    const QString a = files.write("a.mp3");
    const QString b = files.write("b.mp3");
    IntakeRig rig;
    rig.intake.open_files({a, b});
    EXPECT_EQ(rig.store.applied(), QStringList({a, b}));
    EXPECT_TRUE(rig.state.playback.playlist_mode);
    // A single file leaves playlist mode.
    rig.intake.open_files({b});
    EXPECT_EQ(rig.state.playback.current_file, b);
    EXPECT_FALSE(rig.state.playback.playlist_mode);
    // An empty list records nothing.
    rig.intake.open_files({});
    EXPECT_EQ(rig.events, QStringList({"load " + a, "load " + b}));
}

// The dialogs as a test answers them: the files and the folder it was told to choose.
struct ChosenDialogs final : qub::MediaDialogs {
    // The title and filter are recorded joined by "|" so the test can check both.
    QStringList open_files(const QString& filter, const QString& title) override {
        asked << title + "|" + filter;
        return files;
    }
    QString choose_folder(const QString& prompt) override {
        asked << prompt;
        return folder;
    }
    QStringList files;
    QString folder;
    QStringList asked;
};

// The open words and the command line's word, posted to the mailbox as the menus and a second
// start post them; each acts once the mailbox's deferral is due.
TEST(FileIntake, TheOpenWordsAndTheCommandLineWordReachTheIntake) {
    FileTree files;
    files.touch({"album/a.wav", "album/b.mp3", "c.ogg", "d.ogg"});
    IntakeRig rig;
    ChosenDialogs dialogs;
    qub::test::SteppingTime time;
    qub::CommandMailbox mailbox(time);
    qub::Dispatcher dispatcher(mailbox);
    qub::register_intake_commands(dispatcher, rig.intake, rig.state.program, dialogs);
    // Posts the word, checks that nothing ran during the post, then advances 1 ms so the deferral
    // fires. It returns the events and empties them for the next call.
    const auto run = [&](const QString& word) {
        mailbox.post(word);
        EXPECT_TRUE(rig.events.isEmpty()) << "nothing loads inside the post";
        time.advance(1);
        return std::exchange(rig.events, {});
    };

    dialogs.files = {files.path("c.ogg"), files.path("d.ogg")};
    EXPECT_EQ(run("oppfile"), QStringList{"load " + files.path("c.ogg")});
    EXPECT_EQ(rig.store.applied(), dialogs.files);
    EXPECT_TRUE(dialogs.asked.value(0).startsWith("メディアファイルを開く|メディアファイル|*.wav"))
        << dialogs.asked.value(0).toStdString();

    dialogs.folder = files.path("album");
    EXPECT_EQ(run("oppfolder"), QStringList{"load " + files.path("album/a.wav")});
    EXPECT_EQ(dialogs.asked.value(1), "再生するフォルダを選択してください。");

    rig.state.program.command_line_files = {files.path("d.ogg")};
    // The command-line word loads the stored command-line files with auto play turned on first.
    EXPECT_EQ(run("32"), QStringList({"auto play on", "load " + files.path("d.ogg")}));
}

} // namespace
