#pragma once

#include <QProcess>
#include <QString>
#include <memory>
#include <vector>

namespace qub::test {

// A stretch of sound in a recording, on the recording's own time line.
struct SoundStretch {
    qint64 start_ms;
    qint64 end_ms;
    qint64 length_ms() const { return end_ms - start_ms; }
};

// One sink's monitor recorded by parec from the moment this is made, on the given sound server
// ("" for the test run's own).
class MonitorRecording {
public:
    explicit MonitorRecording(const QString& sink, const QString& server = {});
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Empty when the recording stands; else what went wrong.
    const QString& problem() const { return problem_; }
    // How much has been recorded so far: a point on the recording's time line.
    qint64 recorded_ms() const;
    // The stretches of sound in the recording so far, in 5 ms steps.
    std::vector<SoundStretch> sounds() const;
    // Sound heard after the point t of the recording (ms).
    bool sound_after(qint64 t) const;

private:
    QString file_;
    QProcess parec_;
    QString problem_;
};

// A null sink of the test's own on the test run's sound server, its monitor recorded from the
// moment it is made. PULSE_SINK names it while it lives, so the streams this process opens from
// then on (and those of the programs it starts) play into it, and what it records is this test's
// sound alone, whatever other suites play meanwhile.
class SoundRecorder {
public:
    using Stretch = SoundStretch;

    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Empty when the sink and the recording stand; else what went wrong.
    const QString& problem() const { return problem_; }
    qint64 recorded_ms() const { return recording_ ? recording_->recorded_ms() : 0; }
    std::vector<Stretch> sounds() const { return recording_ ? recording_->sounds() : std::vector<Stretch>{}; }

private:
    QString sink_;
    QString module_;
    QByteArray previous_sink_;
    std::unique_ptr<MonitorRecording> recording_;
    QString problem_;
};

} // namespace qub::test
