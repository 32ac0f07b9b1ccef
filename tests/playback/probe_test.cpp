// qubtool probe, run as a program.
#include "tests/support/media_clips.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qub::test {
namespace {

struct ProbeRun {
    int exit_code = -1;
    QString out;
    QString err;
};

// Starts qubtool from the folder named by QUB_DIST_DIR, passing "probe" and then each file path.
// It waits up to 60 s and decodes both output streams as UTF-8. By default the child gets the
// test's own environment.
ProbeRun probe(const QStringList& files,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    // The environment is set before start(), because QProcess applies it only to a process started
    // afterwards.
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("QUB_DIST_DIR") + u"/qubtool",
            QStringList{QStringLiteral("probe")} + files);
    ProbeRun run;
    // waitForFinished is false on a timeout or a failed start. The run then comes back with
    // exit_code still -1 and both streams empty, so the exit checks fail instead of the test
    // hanging.
    if (!p.waitForFinished(60000))
        return run;
    run.exit_code = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// For each file the tool prints three lines: the path, length in ms, and source as four numbers.
// The sound clip gives 0 0 0 0 and the movie gives 0 0 160 120. A missing file still gets its
// three lines, with length 0, and turns the exit code to 1.
TEST(Probe, PrintsLengthAndSourceOfEachFile) {
    MediaClips& clips = MediaClips::get();
    const QString wav = clips.clip(QStringLiteral("tone.wav")).path;
    const QString mov = clips.clip(QStringLiteral("movie.mov")).path;
    const ProbeRun good = probe({wav, mov});
    EXPECT_EQ(good.exit_code, 0);
    EXPECT_EQ(good.out, QString(wav + u"\nlength=1500\nsource=0 0 0 0\n" + mov +
                                u"\nlength=1500\nsource=0 0 160 120\n"));

    const QString missing = clips.folder() + u"/missing.wav";
    const ProbeRun bad = probe({wav, missing});
    EXPECT_EQ(bad.exit_code, 1);
    // endsWith is used because the good file's three lines come first in the output.
    EXPECT_TRUE(bad.out.endsWith(missing + u"\nlength=0\nsource=0 0 0 0\n"))
        << bad.out.toStdString();
}

// With a decoder or the soundfont taken away, the log names the package that brings it back.
TEST(Probe, NamesThePackageOfAMissingDecoderOrSoundfont) {
    QTemporaryDir scratch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both environments below are copied from this one. Each run therefore builds its GStreamer
    // registry in the scratch folder rather than reusing a cached registry.
    env.insert(QStringLiteral("GST_REGISTRY"), scratch.filePath(QStringLiteral("registry.bin")));

    QProcessEnvironment no_wma = env;
    // A rank of NONE keeps avdec_wmav2 out of automatic decoder selection, so the .wma clip has no
    // decoder.
    no_wma.insert(QStringLiteral("GST_PLUGIN_FEATURE_RANK"), QStringLiteral("avdec_wmav2:NONE"));
    const ProbeRun wma = probe({MediaClips::get().clip(QStringLiteral("tone.wma")).path}, no_wma);
    EXPECT_EQ(wma.exit_code, 1);
    EXPECT_TRUE(wma.err.contains(QStringLiteral("gstreamer1.0-libav"))) << wma.err.toStdString();

    QProcessEnvironment no_soundfont = env;
    // An empty scratch folder as the only XDG data folder hides the soundfont that the .mid clip
    // needs.
    no_soundfont.insert(QStringLiteral("XDG_DATA_DIRS"), scratch.path());
    const ProbeRun mid =
        probe({MediaClips::get().clip(QStringLiteral("tone.mid")).path}, no_soundfont);
    EXPECT_EQ(mid.exit_code, 1);
    EXPECT_TRUE(mid.err.contains(QStringLiteral("timgm6mb-soundfont"))) << mid.err.toStdString();
}

// The sound output: PulseAudio while a server answers; without one, the desktop's other output
// (here ALSA, its default device made a null device by the user's own settings), else silence.
TEST(Probe, ChoosesTheSoundOutputByWhatAnswersAndSaysWhich) {
    const QString wav = MediaClips::get().clip(QStringLiteral("tone.wav")).path;
    QTemporaryDir home;
    QFile asoundrc(home.filePath(QStringLiteral(".asoundrc")));
    ASSERT_TRUE(asoundrc.open(QIODevice::WriteOnly));
    asoundrc.write("pcm.!default { type null }\n");
    asoundrc.close();
    QTemporaryDir empty_home;

    const QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment no_server = base;
    // No PulseAudio server listens on a socket path that does not exist, so the alsa and none rows
    // both start without one.
    no_server.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/qub"));
    QProcessEnvironment alsa = no_server;
    // ALSA reads ~/.asoundrc, so this HOME makes the default ALSA device the null device written
    // above, and it opens.
    alsa.insert(QStringLiteral("HOME"), home.path());
    QProcessEnvironment nothing = no_server;
    // This HOME has no .asoundrc; the row expects the tool to report that no other output opens.
    nothing.insert(QStringLiteral("HOME"), empty_home.path());

    struct Row {
        const char* name;
        QProcessEnvironment env;
        const char* told;
    };
    const Row rows[] = {
        {"server", base, "sound goes to PulseAudio"},
        {"alsa", alsa, "no PulseAudio server answers; sound goes to alsasink"},
        {"none", nothing,
         "no PulseAudio server answers; no other sound output opens; playing without sound"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ProbeRun run = probe({wav}, row.env);
        EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
        // The stdout lines are the same in every row; only stderr tells which output was chosen.
        EXPECT_EQ(run.out, QString(wav + u"\nlength=1500\nsource=0 0 0 0\n"));
        // A count of exactly 1 requires the choice to be reported once, not repeated.
        EXPECT_EQ(run.err.count(QLatin1String(row.told)), 1) << run.err.toStdString();
    }
}

} // namespace
} // namespace qub::test
