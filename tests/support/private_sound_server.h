#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qub::test {

// A PulseAudio daemon of the test's own, apart from the test run's, with null sinks of the given
// names (the first is the default), so a test can kill it and start it again without touching
// other suites. It listens on a socket in a folder of its own, always the same for this object.
class PrivateSoundServer {
public:
    explicit PrivateSoundServer(const QStringList& sinks);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Starts the daemon and waits until it answers; true when it does.
    bool start();
    // Ends it at once (SIGKILL), as a crash would.
    void kill();
    bool running() const { return daemon_.state() != QProcess::NotRunning; }

    // Adds a null sink of this name (its description the same), or removes it, while the
    // server runs, as a device plugged in or pulled out; true when done.
    bool add_sink(const QString& name) const;
    bool remove_sink(const QString& name) const;

    // The address for PULSE_SERVER and the tools' --server.
    QString address() const;
    // The test run's environment for a program that plays here.
    QProcessEnvironment environment() const;
    // The sink's volume in percent, as pactl reports its first channel; -1 when it cannot.
    int sink_percent(const QString& sink) const;
    // Runs pactl on this server; its output, or nothing when it failed.
    QString pactl(const QStringList& arguments) const;

private:
    QTemporaryDir folder_;
    QStringList sinks_;
    QProcess daemon_;
};

} // namespace qub::test
