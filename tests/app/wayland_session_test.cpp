// The player in a Wayland session: Debian's weston on its headless back end, started here, with
// and without XWayland.
#include "tests/support/desktop_program.h"
#include "tests/support/program_folder.h"
#include "tests/support/sound_recorder.h"
#include "tests/support/wav_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace qub::test {
namespace {

// A weston of the test's own: its Wayland socket in the test run's runtime folder and, with
// XWayland, the X display it offers.
class Weston {
public:
    explicit Weston(bool xwayland)
        : socket_(QStringLiteral("qub-weston-%1-%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(xwayland ? "x" : "w")),
          log_(log_dir_.filePath(QStringLiteral("weston.log"))) {
        QStringList arguments = {QStringLiteral("--backend=headless-backend.so"),
                                 QStringLiteral("--socket=") + socket_,
                                 QStringLiteral("--idle-time=0"), QStringLiteral("--log=") + log_};
        if (xwayland)
            arguments << QStringLiteral("--xwayland");
        program_ =
            std::make_unique<DesktopProgram>(QStringLiteral("weston"), arguments, [this, xwayland] {
                return QFile::exists(runtime_dir() + u'/' + socket_) &&
                       (!xwayland || !x_display().isEmpty());
            });
    }

    bool ready() const { return program_->ready(); }
    const QString& socket() const { return socket_; }
    QString log() const {
        QFile file(log_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // ":N" once XWayland listens; empty before.
    QString x_display() const {
        static const QRegularExpression listening(QStringLiteral("listening on display (:\\d+)"));
        return listening.match(log()).captured(1);
    }

private:
    static QString runtime_dir() { return qEnvironmentVariable("XDG_RUNTIME_DIR"); }

    QString socket_;
    QTemporaryDir log_dir_;
    QString log_;
    std::unique_ptr<DesktopProgram> program_;
};

// The player's environment in the session: no platform chosen, the Wayland socket, and the X
// display only when XWayland offers one; the start-up trace on, for its window exposures.
QProcessEnvironment session_environment(const Weston& weston, const QString& x_display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    if (!x_display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), x_display);
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), weston.socket());
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qub.startup.info=true"));
    return env;
}

// Starts the player on a tone with env, waits for its main window to be exposed and its sound
// to reach the recorder, runs while_playing with its PID, then ends it as the session would: it
// must quit cleanly. Gives the player's log.
QString play_and_quit(const QProcessEnvironment& env,
                      const std::function<void(qint64 pid)>& while_playing = {}) {
    SoundRecorder recorder;
    EXPECT_TRUE(recorder.problem().isEmpty()) << recorder.problem().toStdString();
    ProgramFolder folder;
    const QString song = folder.file(QStringLiteral("tone.wav"));
    EXPECT_TRUE(write_tone_wav(song, 4000, 0));
    // The recorder's sink, named in this process's environment once it exists.
    QProcessEnvironment player_env = env;
    player_env.insert(QStringLiteral("PULSE_SINK"), qEnvironmentVariable("PULSE_SINK"));
    RunningProgram player(folder.player(), {song}, player_env);
    EXPECT_TRUE(player.wait_for_log(QStringLiteral("MainWindowWindow exposed"), 30000))
        << player.log().toStdString();
    EXPECT_TRUE(wait_for([&] { return !recorder.sounds().empty(); }, 15000))
        << "no sound; log: " << player.log().toStdString();
    if (while_playing)
        while_playing(player.process().processId());
    player.terminate();
    EXPECT_TRUE(player.wait_for_exit(15000)) << player.log().toStdString();
    EXPECT_EQ(player.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.process().exitCode(), 0);
    return player.log();
}

TEST(WaylandSession, WithoutXWaylandThePlayerRunsOnWaylandAndSaysOnceWhatItCannotDo) {
    const Weston weston(false);
    ASSERT_TRUE(weston.ready()) << weston.log().toStdString();
    const QString log = play_and_quit(session_environment(weston, {}));
    EXPECT_EQ(log.count(QStringLiteral("Wayland without XWayland")), 1) << log.toStdString();
}

TEST(WaylandSession, WithXWaylandThePlayerChoosesXAndShowsItsWindowThere) {
    const Weston weston(true);
    ASSERT_TRUE(weston.ready()) << weston.log().toStdString();
    const QString x_display = weston.x_display();
    const QString log = play_and_quit(session_environment(weston, x_display), [&](qint64 pid) {
        // The player's own window, mapped on XWayland's display.
        QProcess search;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x_display);
        search.setProcessEnvironment(env);
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(pid)});
        ASSERT_TRUE(search.waitForFinished(10000));
        EXPECT_FALSE(search.readAllStandardOutput().trimmed().isEmpty())
            << "no window of the player on " << x_display.toStdString();
    });
    EXPECT_FALSE(log.contains(QStringLiteral("Wayland without XWayland"))) << log.toStdString();
}

} // namespace
} // namespace qub::test
