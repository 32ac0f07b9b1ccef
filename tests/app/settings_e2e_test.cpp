#include "common/file_io.h"
#include "common/text_codec.h"
#include "tests/support/desktop_program.h"
#include "tests/support/own_processes.h"
#include "tests/support/program_folder.h"
#include "tests/support/wav_file.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using qub::test::ProgramFolder;
using qub::test::RunningProgram;

// A process's nice value as the system shows it (field 19 of its stat).
int nice_of(qint64 pid) {
    const QByteArray stat =
        qub::read_file_bytes(QStringLiteral("/proc/%1/stat").arg(pid)).value_or(QByteArray());
    // The fields after the command name in parentheses, which may hold blanks.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 16 ? fields[16].toInt() : 1000;
}

TEST(SettingsEndToEnd, ClosingThroughTheWindowManagerWritesTheSameSettingsBack) {
    ProgramFolder folder;
    const QString song = folder.file("曲 one.wav");
    ASSERT_TRUE(qub::test::write_silent_wav(song, 1500));
    const QStringList lines = {
        folder.file("skin/default/default.qsf"),
        "1500",
        "1200",
        "1995", // window places in whole pixels (15 twips each at 96 dpi)
        "2100",
        "7500",
        "300",
        "450.5",
        "default.qsf",
        song,
        "stale name.wav", // line 11 is written afresh from line 10
        "0",
        "1",
        "0",
        "1",
        "0",
        "0",
        "0",
        "1",
        "0",
        "1", // lines 12 to 21
        "1",
        "0",
        "175",
        "0",
        "1",
        "1", // lines 22 to 27
        "1",
        "0",
        "1",
        "0",
        "0",
        "0",
        "1",
        "0",
        "0", // lines 28 to 36
        "0",
        "1",
        "0", // lines 37 to 39
    };
    ASSERT_EQ(lines.size(), 39);
    QString text;
    for (const QString& line : lines)
        text += line + "\r\n";
    const QByteArray written = qub::encode_cp932(text);
    ASSERT_TRUE(qub::write_file_atomic(folder.file("config.ini"), written));
    // The priority chosen last time is kept beside it and given to the player at start.
    const QByteArray options = "time_server=ntp.example\r\naudio_device=\r\npriority=low\r\n";
    ASSERT_TRUE(qub::write_file_atomic(folder.file("options.ini"), options));

    const qub::test::DesktopProgram wm("openbox", {"--sm-disable"},
                                       qub::test::window_manager_running);
    ASSERT_TRUE(wm.ready()) << "openbox did not start";
    RunningProgram player(folder.player(), {});
    ASSERT_TRUE(player.wait_for_log("main window shown")) << player.log().toStdString();
    EXPECT_EQ(nice_of(player.process().processId()), 19);

    // The player's own main window, closed by its id: other suites share the X server.
    QStringList windows;
    qub::test::wait_for([&] {
        windows = qub::test::windows_of(player.process().processId());
        return !windows.isEmpty();
    });
    ASSERT_EQ(windows.size(), 1) << windows.join(' ').toStdString();
    ASSERT_EQ(QProcess::execute("wmctrl", {"-i", "-c", windows[0]}), 0);
    ASSERT_TRUE(player.wait_for_exit(15000)) << player.log().toStdString();
    EXPECT_EQ(player.process().exitStatus(), QProcess::NormalExit);

    QStringList expected = text.split("\r\n");
    expected[10] = "曲 one.wav";
    const QString back = qub::decode_text(qub::read_file_bytes(folder.file("config.ini")).value());
    EXPECT_EQ(back.split("\r\n"), expected);
    EXPECT_EQ(qub::read_file_bytes(folder.file("options.ini")).value_or(""), options);
}

} // namespace
