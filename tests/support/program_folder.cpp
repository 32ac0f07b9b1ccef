/*
 * Copies the built program into a temporary folder, snapshots a folder's contents for
 * before-and-after comparison, and runs a program while collecting its error output. ProgramFolder
 * keeps only the top-level entries named in kBuiltEntries, walking subdirectories so the nested
 * files of skin and manual come along. RunningProgram reads error output only while a wait method
 * runs, appending it to log_, and kills the process on destruction if it still runs.
 */
#include "tests/support/program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace qub::test {

namespace {
// What the build puts in the program folder (as the package installs it). The files a player
// started from there writes beside itself (settings, the movie window's place, a scratch copy)
// stay behind, so a test never starts from what an earlier run left.
const QStringList kBuiltEntries = {"QUBmp",      "QUBmp.png",  "qubtool", "update",
                                   "update.ini", "説明書.htm", "skin",    "manual"};
} // namespace

ProgramFolder::ProgramFolder() {
    const QString dist = qEnvironmentVariable("QUB_DIST_DIR");
    // Throws when QUB_DIST_DIR is unset or empty, or when the temporary folder could not be made.
    if (dist.isEmpty() || !dir_.isValid())
        throw std::runtime_error("QUB_DIST_DIR is not set");
    QDirIterator it(dist, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(dist).relativeFilePath(source);
        // Only the first path section is checked, so skin/a/b.png is kept because skin is listed,
        // while a settings file left beside the player is skipped.
        if (!kBuiltEntries.contains(relative.section(u'/', 0, 0)))
            continue;
        const QString target = dir_.filePath(relative);
        if (it.fileInfo().isDir()) {
            // mkpath also makes any missing parent folders.
            QDir().mkpath(target);
        } else if (!QFile::copy(source, target)) {
            // A file that cannot be copied throws, ending the fixture's construction.
            throw std::runtime_error("cannot copy the program folder");
        }
    }
}

QMap<QString, QByteArray> folder_contents(const QString& folder) {
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Keys are relative paths, so snapshots of copies in different places compare equal.
        QByteArray& value = contents[QDir(folder).relativeFilePath(path)];
        if (info.isSymLink()) {
            // Links are checked before isDir, so a link to a folder is recorded by its target
            // rather than as a folder.
            value = "->" + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            value = "/";
        } else {
            QFile file(path);
            // An unreadable file gets a marker instead of empty bytes, so it does not compare
            // equal to an empty file.
            value = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
    }
    return contents;
}

RunningProgram::RunningProgram(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment)
    : process_(std::make_unique<QProcess>()) {
    // Error output stays on its own channel so readAllStandardError returns only the program's
    // log.
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->setProcessEnvironment(environment);
    process_->start(program, arguments);
    // A failed start is not reported here; the process then stays NotRunning, so both waits return
    // at once.
    process_->waitForStarted(10000);
}

RunningProgram::~RunningProgram() {
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

bool RunningProgram::wait_for_log(const QString& text, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Output already buffered is read first, so text written before this call is found without
        // waiting.
        log_ += QString::fromUtf8(process_->readAllStandardError());
        if (log_.contains(text))
            return true;
        const qint64 left = timeout_ms - clock.elapsed();
        if (left <= 0 || process_->state() == QProcess::NotRunning)
            return false;
        // Each wait is capped at 200 ms so the deadline and the process's state are checked again
        // even when no output arrives.
        process_->waitForReadyRead(static_cast<int>(std::min<qint64>(left, 200)));
    }
}

bool RunningProgram::wait_for_exit(int timeout_ms) {
    const bool ended =
        process_->state() == QProcess::NotRunning || process_->waitForFinished(timeout_ms);
    // Output left after the exit is read so log() holds the whole error output.
    log_ += QString::fromUtf8(process_->readAllStandardError());
    return ended;
}

void RunningProgram::terminate() {
    // terminate only asks the process to end; wait_for_exit must follow to learn that it did.
    process_->terminate();
}

} // namespace qub::test
