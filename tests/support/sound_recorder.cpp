/*
 * Records what this process plays, using the PulseAudio tools run as child processes.
 * SoundRecorder loads a null sink with pactl, points PULSE_SINK at it and starts a
 * MonitorRecording. Its parec writes the sink's monitor as raw mono 16-bit samples to a temporary
 * file. Tests read that file while it grows: recorded_ms() turns its size into time, and sounds()
 * joins consecutive loud 5 ms steps into stretches. Teardown runs in reverse: parec is stopped and
 * its file removed before the sink is unloaded and PULSE_SINK restored.
 */
#include "tests/support/sound_recorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>
#include <cstdlib>

namespace qub::test {

namespace {

// At 44100 samples of 2 bytes each, one second of recording is 88200 bytes.
constexpr int kRate = 44100; // mono, 16-bit
constexpr int kStepMs = 5;
constexpr int kLoud = 1000; // a step with a sample above this holds sound

// Empty on timeout or a nonzero exit, so callers treat empty as failure. The trimmed output of
// load-module is kept and handed back to unload-module.
QString pactl(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

MonitorRecording::MonitorRecording(const QString& sink, const QString& server) {
    // The process id plus a per-process count keeps file names distinct between recordings and
    // between test processes.
    static int made = 0;
    file_ = QDir::temp().filePath(
        QStringLiteral("qub_rec_%1_%2.raw").arg(QCoreApplication::applicationPid()).arg(++made));
    parec_.setStandardOutputFile(file_);
    // The sink's ".monitor" source carries what is played into the sink.
    QStringList args{u"--device=" + sink + u".monitor", "--raw", "--format=s16le",
                     "--channels=1", QStringLiteral("--rate=%1").arg(kRate),
                     "--latency-msec=10"};
    if (!server.isEmpty())
        args << u"--server=" + server;
    parec_.start(QStringLiteral("parec"), args);
    if (!parec_.waitForStarted(10000)) {
        problem_ = QStringLiteral("parec does not start");
        return;
    }
    // Recording has begun once the first samples are in.
    QElapsedTimer clock;
    clock.start();
    // Polls every 10 ms for up to 10 s until 50 ms of samples exist; problem_ is set if they never
    // come.
    while (recorded_ms() < 50 && clock.elapsed() < 10000)
        QThread::msleep(10);
    if (recorded_ms() < 50)
        problem_ = QStringLiteral("parec records nothing from ") + sink;
}

MonitorRecording::~MonitorRecording() {
    // parec is stopped and awaited before its output file is removed.
    if (parec_.state() != QProcess::NotRunning) {
        parec_.terminate();
        parec_.waitForFinished(5000);
    }
    QFile::remove(file_);
}

qint64 MonitorRecording::recorded_ms() const {
    // Example: 176400 bytes are 88200 samples, times 1000 over 44100, giving 2000 ms. Multiplying
    // before dividing keeps whole milliseconds.
    return QFileInfo(file_).size() / 2 * 1000 / kRate;
}

std::vector<SoundStretch> MonitorRecording::sounds() const {
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    const qsizetype samples = data.size() / 2;
    // 44100 * 5 / 1000 is 220 samples in integer arithmetic.
    constexpr qsizetype kStep = kRate * kStepMs / 1000;
    std::vector<SoundStretch> stretches;
    bool in_sound = false;
    // Only whole steps are read; a trailing partial step waits for a later call.
    for (qsizetype step = 0; (step + 1) * kStep <= samples; ++step) {
        bool loud = false;
        for (qsizetype i = step * kStep; i < (step + 1) * kStep && !loud; ++i)
            loud = std::abs(qFromLittleEndian<qint16>(data.constData() + 2 * i)) > kLoud;
        const qint64 at = step * kStepMs;
        // A loud step after a quiet one opens a stretch, and a loud step after a loud one extends
        // it. Example: steps 0 and 3 quiet, steps 1 and 2 loud: one stretch, 5 to 15 ms.
        if (loud && !in_sound)
            stretches.push_back({at, at + kStepMs});
        else if (loud)
            stretches.back().end_ms = at + kStepMs;
        in_sound = loud;
    }
    return stretches;
}

bool MonitorRecording::sound_after(qint64 t) const {
    const auto heard = sounds();
    // Stretches are in time order, so only the last one can end latest.
    return !heard.empty() && heard.back().end_ms > t;
}

SoundRecorder::SoundRecorder() {
    static int made = 0;
    // The name is made per process and per recorder, like the file names, so parallel suites never
    // share a sink.
    sink_ = QStringLiteral("qub_rec_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    module_ = pactl({"load-module", "module-null-sink", u"sink_name=" + sink_,
                     QStringLiteral("sink_properties=device.description=") + sink_});
    // Without a sink, PULSE_SINK is left alone and no recording starts.
    if (module_.isEmpty()) {
        problem_ = QStringLiteral("no null sink of our own");
        return;
    }
    // qgetenv gives a null array when the variable is unset, which the destructor uses to choose
    // between unsetting and restoring.
    previous_sink_ = qgetenv("PULSE_SINK");
    qputenv("PULSE_SINK", sink_.toUtf8());
    recording_ = std::make_unique<MonitorRecording>(sink_);
    problem_ = recording_->problem();
}

SoundRecorder::~SoundRecorder() {
    // The recording is reset first, so parec stops before its sink is unloaded.
    recording_.reset();
    if (!module_.isEmpty()) {
        pactl({"unload-module", module_});
        if (previous_sink_.isNull())
            qunsetenv("PULSE_SINK");
        else
            qputenv("PULSE_SINK", previous_sink_);
    }
}

} // namespace qub::test
