/*
 * Derives per-folder lock and socket paths and takes a QLockFile lock. The constructor hashes the
 * program folder into one base name for both paths. acquire keeps a taken lock in lock_ for the
 * object's lifetime.
 */
#include "app/process/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace qub {

InstanceLock::InstanceLock(const QString& program_folder) {
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    const QFileInfo folder(program_folder);
    const QString canonical = folder.canonicalFilePath();
    // canonicalFilePath is empty when the folder does not exist, and then the absolute path is the
    // key.
    const QByteArray key = (canonical.isEmpty() ? folder.absoluteFilePath() : canonical).toUtf8();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
    // Both paths share the first 16 hex digits of the SHA-1, so the socket always pairs with its
    // lock.
    const QString base = runtime + QStringLiteral("/qubmp-") + hash.left(16);
    path_ = base + QStringLiteral(".lock");
    channel_path_ = base + QStringLiteral(".sock");
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::acquire() {
    auto lock = std::make_unique<QLockFile>(path_);
    lock->setStaleLockTime(0); // only a dead owner makes the lock stale
    // A wait of 0 makes tryLock return at once instead of blocking.
    if (!lock->tryLock(0))
        return false;
    // lock_ is set only on success; a failed attempt leaves it as it was.
    lock_ = std::move(lock);
    return true;
}

} // namespace qub
