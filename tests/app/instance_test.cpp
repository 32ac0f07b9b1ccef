#include "common/file_io.h"
#include "common/text_codec.h"
#include "tests/support/event_loop.h"
#include "tests/support/media_clips.h"
#include "tests/support/own_processes.h"
#include "tests/support/program_folder.h"
#include "tests/support/wav_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using qub::test::ProgramFolder;
using qub::test::RunningProgram;

const QString kShown = QStringLiteral("main window shown");

QStringList listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Waits (up to 20 s) until the process has a stream in the sound server. Once seen is enough: a
// second look can miss it while the stream is renewed as playing starts.
bool plays_into_sound_server(qint64 pid) {
    return qub::test::wait_for([pid] { return !qub::test::sink_inputs_of(pid).isEmpty(); }, 20000);
}

// Whether the process has GStreamer's libav plugin (and with it some 30 MB of libraries) mapped.
bool libav_mapped(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgstlibav.so");
}

TEST(Instance, SecondStartWithoutFilesEndsAtOnceAndWithFilesRunsItsOwnPlayer) {
    ProgramFolder folder;
    RunningProgram first(folder.player(), {});
    ASSERT_TRUE(first.wait_for_log(kShown)) << first.log().toStdString();
    const QStringList before = listing(folder.path());

    RunningProgram second(folder.player(), {});
    ASSERT_TRUE(second.wait_for_exit());
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_FALSE(second.log().contains(kShown));
    EXPECT_EQ(listing(folder.path()), before);

    RunningProgram third(folder.player(), {folder.file("song.mp3")});
    ASSERT_TRUE(third.wait_for_log(kShown)) << third.log().toStdString();
    EXPECT_EQ(third.process().state(), QProcess::Running);
    EXPECT_EQ(first.process().state(), QProcess::Running);

    // Ending from outside runs the orderly shutdown.
    third.terminate();
    first.terminate();
    ASSERT_TRUE(third.wait_for_exit());
    ASSERT_TRUE(first.wait_for_exit());
    EXPECT_EQ(third.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.process().exitCode(), 0);
}

TEST(Instance, DeliveredUpdaterIsInstalledAtStart) {
    ProgramFolder folder;
    ASSERT_TRUE(qub::write_file_atomic(folder.file("update.ex_"), "#!/bin/sh\nexit 0\n"));
    RunningProgram player(folder.player(), {});
    ASSERT_TRUE(player.wait_for_log(kShown)) << player.log().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.file("update.ex_")));
    EXPECT_EQ(qub::read_file_bytes(folder.file("update")).value(),
              QByteArray("#!/bin/sh\nexit 0\n"));
    EXPECT_TRUE(QFileInfo(folder.file("update")).isExecutable());
    player.terminate();
    EXPECT_TRUE(player.wait_for_exit()) << player.log().toStdString();
}

TEST(Instance, AFileOnTheCommandLinePlaysAndAutoPlayStaysOn) {
    ProgramFolder folder;
    const QString song = folder.file("曲 a.wav");
    ASSERT_TRUE(qub::test::write_silent_wav(song, 8000));
    RunningProgram player(folder.player(), {song});
    ASSERT_TRUE(player.wait_for_log(kShown)) << player.log().toStdString();
    EXPECT_TRUE(plays_into_sound_server(player.process().processId()))
        << "the player plays nothing into the sound server";

    player.terminate();
    ASSERT_TRUE(player.wait_for_exit());
    const QStringList lines =
        qub::decode_text(qub::read_file_bytes(folder.file("config.ini")).value()).split("\r\n");
    ASSERT_GE(lines.size(), 13);
    EXPECT_EQ(lines[9], song);
    EXPECT_EQ(lines[12], QStringLiteral("1")) << "ロード後自動再生";
}

// MPEG audio plays without the libav plugin; a list that holds a file only it decodes has it
// loaded beforehand, so changing to that file brings no pause.
TEST(Instance, TheLibavPluginLoadsOnlyForAListThatNeedsIt) {
    qub::test::MediaClips& clips = qub::test::MediaClips::get();
    const QString mp3 = clips.clip(QStringLiteral("cbr.mp3")).path;
    const QString wma = clips.clip(QStringLiteral("tone.wma")).path;
    ASSERT_FALSE(mp3.isEmpty() || wma.isEmpty()) << clips.problems().join(u'\n').toStdString();

    ProgramFolder folder;
    {
        RunningProgram player(folder.player(), {mp3});
        const qint64 pid = player.process().processId();
        ASSERT_TRUE(plays_into_sound_server(pid)) << player.log().toStdString();
        EXPECT_FALSE(libav_mapped(pid));
        player.terminate();
        ASSERT_TRUE(player.wait_for_exit());
    }

    // The saved list comes back at start with "ロード後自動再生" off: nothing plays, so only the
    // warm-up can load the plugin.
    const QString settings = folder.file(QStringLiteral("config.ini"));
    QStringList lines = qub::decode_text(qub::read_file_bytes(settings).value()).split("\r\n");
    ASSERT_GE(lines.size(), 13);
    lines[12] = QStringLiteral("0");
    ASSERT_TRUE(qub::write_file_atomic(settings, qub::encode_text(lines.join("\r\n"))));
    ASSERT_TRUE(qub::write_file_atomic(folder.file(QStringLiteral("default.m3u")),
                                       qub::encode_text(QString(mp3 + u"\r\n" + wma + u"\r\n"))));
    RunningProgram player(folder.player(), {});
    ASSERT_TRUE(player.wait_for_log(kShown)) << player.log().toStdString();
    const qint64 pid = player.process().processId();
    EXPECT_TRUE(qub::test::wait_for([pid] { return libav_mapped(pid); }, 20000));
    player.terminate();
    EXPECT_TRUE(player.wait_for_exit());
}

} // namespace
