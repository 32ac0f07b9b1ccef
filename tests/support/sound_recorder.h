#pragma once

#include <QProcess>
#include <QString>
#include <vector>

namespace qub::test {

// A null sink of the test's own on the test run's sound server, its monitor recorded by parec
// from the moment it is made. PULSE_SINK names it while it lives, so the streams this process
// opens from then on (and those of the programs it starts) play into it, and what it records is
// this test's sound alone, whatever other suites play meanwhile.
class SoundRecorder {
public:
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Empty when the sink and the recording stand; else what went wrong.
    const QString& problem() const { return problem_; }

    // How much has been recorded so far: a point on the recording's time line.
    qint64 recorded_ms() const;

    // The stretches of sound in the recording so far, in 5 ms steps.
    struct Stretch {
        qint64 start_ms;
        qint64 end_ms;
        qint64 length_ms() const { return end_ms - start_ms; }
    };
    std::vector<Stretch> sounds() const;

private:
    QString file_;
    QString sink_;
    QString module_;
    QByteArray previous_sink_;
    QProcess parec_;
    QString problem_;
};

} // namespace qub::test
