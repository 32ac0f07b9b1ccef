// A copy of the player whose program folder the user cannot write: its files go to the user's
// folders, and nothing is written into the program folder.
#include "app/application.h"
#include "common/file_io.h"
#include "common/text_codec.h"
#include "skin/skin_install.h"
#include "tests/install/user_home.h"
#include "tests/support/desktop_program.h"
#include "tests/support/program_folder.h"
#include "tests/support/system_fixture.h"
#include "tests/support/wav_file.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using qub::test::folder_contents;
using qub::test::RunningProgram;
using qub::test::text_lines;
using qub::test::UserHome;
using qub::test::wait_for;

QString sample_package() {
    return qEnvironmentVariable("QUB_DIST_DIR") + "/../sample.qzp";
}

// The player of folder, started on a read-only mount of that folder. The mount is a bind mount
// made read-only inside a mount namespace of the player's own (unshare -m): unlike file modes it
// holds for root, whom the tests run as, and no other process sees it.
RunningProgram start_read_only(const QString& folder, const QStringList& arguments) {
    const QString script = "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && "
                           "exec \"$0/QUBmp\" \"$@\"";
    return RunningProgram("unshare", QStringList{"-m", "sh", "-c", script, folder} + arguments);
}

// Ends the player the way a session end or `kill` does; it closes in order and writes its files.
bool end_player(RunningProgram& player) {
    player.process().terminate();
    return player.wait_for_exit(15000);
}

TEST(InstalledCopy, AReadOnlyProgramFolderKeepsSettingsAndSkinsInTheUsersFolders) {
    qub::test::ProgramFolder folder;
    UserHome home;
    const QString song = home.path() + "/曲 one.wav";
    const QString other_song = home.path() + "/曲 two.wav";
    ASSERT_TRUE(qub::test::write_silent_wav(song, 1500));
    ASSERT_TRUE(qub::test::write_silent_wav(other_song, 1500));
    const auto before = folder_contents(folder.path());

    { // A song on the command line.
        RunningProgram player = start_read_only(folder.path(), {song});
        ASSERT_TRUE(player.wait_for_log("cannot be written")) << player.log().toStdString();
        ASSERT_TRUE(player.wait_for_log("main window shown")) << player.log().toStdString();
        EXPECT_TRUE(player.log().contains(home.config_file("")));
        ASSERT_TRUE(end_player(player)) << player.log().toStdString();
    }
    QStringList settings = text_lines(home.config_file("config.ini"));
    ASSERT_GE(settings.size(), 11) << "no config.ini in the user's folder";
    EXPECT_EQ(settings[9], song);
    EXPECT_EQ(settings[0], folder.file("skin/default/default.qsf"));

    // The next start reads them: another current file, with a stale name that only a start which
    // read line 10 writes afresh. This start installs a skin package named on its command line.
    settings[9] = other_song;
    settings[10] = "stale.wav";
    ASSERT_TRUE(qub::write_file_atomic(home.config_file("config.ini"),
                                       qub::encode_text(settings.join("\r\n"))));
    {
        RunningProgram player = start_read_only(folder.path(), {sample_package()});
        ASSERT_TRUE(player.wait_for_log("main window shown")) << player.log().toStdString();
        ASSERT_TRUE(wait_for([&] {
            return QFileInfo::exists(home.skin_folder() + "/sample/sample.qsf");
        })) << player.log().toStdString();
        ASSERT_TRUE(end_player(player)) << player.log().toStdString();
    }
    settings = text_lines(home.config_file("config.ini"));
    ASSERT_GE(settings.size(), 11);
    EXPECT_EQ(settings[9], other_song);
    EXPECT_EQ(settings[10], "曲 two.wav");

    EXPECT_EQ(folder_contents(folder.path()), before) << "the program folder was written";
}

// The whole player in this process as an installed copy: a skin package installs into the
// user's skin folder, and the skin dialog opens there with both skin folders beside it.
TEST(InstalledCopy, AnInstalledSkinIsOfferedInTheSkinDialog) {
    qub::test::ProgramFolder folder;
    UserHome home;
    const qub::FilePlaces places = qub::FilePlaces::installed(folder.path());
    const auto before = folder_contents(folder.path());
    {
        qub::Application player(places, qub::CommandLine{}, qub::real_player_services());
        ASSERT_TRUE(player.start());
        qub::test::MessageRecorder said;
        said.answer = 6;
        qub::install_skin_package(sample_package(), places, said);
        ASSERT_EQ(said.shown.size(), 1u);
        ASSERT_EQ(said.shown[0].text, "インストール完了。");
        const QString installed = home.skin_folder() + "/sample/sample.qsf";
        ASSERT_TRUE(QFileInfo(installed).isFile());

        // The real dialog: seen as it opens, then the installed skin is picked in it. On a busy
        // machine the dialog may answer the pick with a warning that the file is not there;
        // the warning is closed and the pick made again.
        QString opened_in;
        QList<QUrl> sidebar;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* warning = qobject_cast<QMessageBox*>(modal)) {
                warning->reject();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return;
            if (opened_in.isEmpty()) {
                opened_in = dialog->directory().absolutePath();
                sidebar = dialog->sidebarUrls();
            }
            dialog->selectFile(installed);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        watch.start(20);
        player.mailbox().post("1");
        EXPECT_TRUE(wait_for(
            [&] {
                return player.state().skin.file_path == installed &&
                       !player.state().skin.loading_flag;
            },
            20000));
        watch.stop();
        EXPECT_EQ(opened_in, home.skin_folder());
        EXPECT_TRUE(sidebar.contains(QUrl::fromLocalFile(home.skin_folder())));
        EXPECT_TRUE(sidebar.contains(QUrl::fromLocalFile(folder.file("skin"))));
        EXPECT_TRUE(player.main_window().isVisible());
        player.shutdown();
    }
    EXPECT_TRUE(QFileInfo::exists(home.config_file("config.ini")));
    EXPECT_EQ(text_lines(home.config_file("config.ini")).value(0),
              home.skin_folder() + "/sample/sample.qsf");
    EXPECT_EQ(folder_contents(folder.path()), before) << "the program folder was written";
}

} // namespace
