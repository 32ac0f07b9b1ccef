/*
 * Keeps one running copy per program folder. The lock file's name comes from a SHA-1 hash of the
 * folder's absolute path, cut to 16 hex characters, so copies in different folders do not block
 * each other.
 */
#include "app/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace qub {

InstanceLock::InstanceLock(const QString& program_folder) {
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder, the temporary folder holds the lock.
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    const QByteArray key = QFileInfo(program_folder).absoluteFilePath().toUtf8();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
    path_ = runtime + QStringLiteral("/qubmp-") + hash.left(16) + QStringLiteral(".lock");
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::acquire() {
    auto lock = std::make_unique<QLockFile>(path_);
    lock->setStaleLockTime(0); // only a dead owner makes the lock stale
    // tryLock(0) does not wait: a live holder makes acquire fail at once. The lock is held only
    // while lock_ owns it.
    if (!lock->tryLock(0))
        return false;
    lock_ = std::move(lock);
    return true;
}

} // namespace qub
