// The Debian package of this build: packed by CPack, its dependencies listed, and its files
// unpacked into a temporary root, where the desktop files validate and the player runs.
#include "tests/install/user_home.h"
#include "tests/support/desktop_program.h"
#include "tests/support/program_folder.h"
#include "tests/support/sound_recorder.h"
#include "tests/support/wav_file.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qub::test::RunningProgram;

struct Finished {
    int exit_code = -1;
    QString output;
};

// Runs a program to its end (bounded) with its output and error output together.
Finished run(const QString& program, const QStringList& arguments, int timeout_ms = 60000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeout_ms)) {
        process.kill();
        process.waitForFinished();
        return {-1, "timed out: " + QString::fromUtf8(process.readAll())};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromUtf8(process.readAll())};
}

// The files of a folder matching pattern, by full path.
QStringList files_in(const QString& folder, const QString& pattern) {
    QStringList found;
    for (const QString& name : QDir(folder).entryList({pattern}, QDir::Files))
        found << folder + "/" + name;
    return found;
}

TEST(DebianPackage, PacksListsItsDependenciesAndRunsFromAnUnpackedTree) {
    const QString build = qEnvironmentVariable("QUB_BUILD_DIR");
    ASSERT_FALSE(build.isEmpty());
    QTemporaryDir work;
    const QString out = work.filePath("out");
    const Finished pack =
        run("cpack", {"-G", "DEB", "-B", out, "--config", build + "/CPackConfig.cmake"}, 300000);
    ASSERT_EQ(pack.exit_code, 0) << pack.output.toStdString();
    const QStringList debs = files_in(out, "qubmp_*.deb");
    ASSERT_EQ(debs.size(), 1) << pack.output.toStdString();

    const Finished info = run("dpkg-deb", {"--field", debs[0], "Depends"});
    ASSERT_EQ(info.exit_code, 0) << info.output.toStdString();
    for (const char* package :
         {"libqt6widgets6", "libgstreamer1.0-0", "libarchive13", "libpulse0", "libsodium23",
          "gstreamer1.0-plugins-good", "gstreamer1.0-plugins-ugly", "gstreamer1.0-libav",
          "timgm6mb-soundfont", "fonts-ipafont-gothic", "qt6-qpa-plugins"})
        EXPECT_TRUE(info.output.contains(package))
            << package << " in " << info.output.toStdString();

    const QString root = work.filePath("root");
    const Finished unpack = run("dpkg-deb", {"-x", debs[0], root});
    ASSERT_EQ(unpack.exit_code, 0) << unpack.output.toStdString();
    const QString share = root + "/usr/share";
    const QStringList desktop = files_in(share + "/applications", "*.desktop");
    const QStringList metainfo = files_in(share + "/metainfo", "*.metainfo.xml");
    ASSERT_EQ(desktop.size(), 1);
    ASSERT_EQ(metainfo.size(), 1);
    const Finished entry = run("desktop-file-validate", desktop);
    EXPECT_EQ(entry.exit_code, 0) << entry.output.toStdString();
    const Finished appstream = run("appstreamcli", {"validate", "--no-net", metainfo[0]});
    EXPECT_EQ(appstream.exit_code, 0) << appstream.output.toStdString();
    EXPECT_EQ(files_in(share + "/mime/packages", "*.xml").size(), 1);
    for (const char* size :
         {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256", "scalable"})
        EXPECT_EQ(QDir(share + "/icons/hicolor/" + size + "/apps").entryList(QDir::Files).size(), 1)
            << size;

    // The unpacked player: started through its link, it plays a file and keeps its settings
    // in the user's folder.
    const QString player_link = root + "/usr/bin/qubmp";
    ASSERT_TRUE(QFileInfo(player_link).isSymLink());
    const QString program_folder = QFileInfo(QFileInfo(player_link).canonicalFilePath()).path();
    const auto before = qub::test::folder_contents(program_folder);
    qub::test::SoundRecorder recorder;
    ASSERT_TRUE(recorder.problem().isEmpty()) << recorder.problem().toStdString();
    qub::test::UserHome home;
    const QString song = home.path() + "/tone.wav";
    ASSERT_TRUE(qub::test::write_tone_wav(song, 1500, 200));
    RunningProgram player(player_link, {song});
    ASSERT_TRUE(player.wait_for_log("is an installation")) << player.log().toStdString();
    ASSERT_TRUE(player.wait_for_log("main window shown")) << player.log().toStdString();
    EXPECT_TRUE(qub::test::wait_for(
        [&] {
            const auto sounds = recorder.sounds();
            return !sounds.empty() && sounds.front().length_ms() >= 1000;
        },
        20000))
        << "no sound from the player";
    player.process().terminate();
    ASSERT_TRUE(player.wait_for_exit(15000)) << player.log().toStdString();
    EXPECT_EQ(qub::test::text_lines(home.config_file("config.ini")).value(9), song);
    EXPECT_EQ(qub::test::folder_contents(program_folder), before);
}

} // namespace
