#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qub::test {

// A temporary copy of the ready program folder (the build's dist folder), so a test can run
// the real program and let it write its files without touching the build tree.
class ProgramFolder {
public:
    ProgramFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    QString player() const { return file(QStringLiteral("QUBmp")); }

private:
    QTemporaryDir dir_;
};

// Everything under folder, by path relative to it: a file's bytes, a link's target after "->",
// and "/" for a folder. Two equal results mean nothing in the folder changed.
QMap<QString, QByteArray> folder_contents(const QString& folder);

// A started program whose error output is collected, for waiting on its log lines.
class RunningProgram {
public:
    RunningProgram(
        const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~RunningProgram();
    // Waits (bounded) until the collected error output contains text.
    bool wait_for_log(const QString& text, int timeout_ms = 20000);
    // Waits (bounded) for the process to end; true when it ended.
    bool wait_for_exit(int timeout_ms = 10000);
    void terminate();
    QString log() const { return log_; }
    QProcess& process() { return *process_; }

private:
    std::unique_ptr<QProcess> process_;
    QString log_;
};

} // namespace qub::test
