/*
 * Starts the updater, unattended with --batch or as a window, after two checks that can end the
 * run early. The program folder must be one the user can write, and no other updater may hold the
 * lock for the same folder. It then reads update.ini from that folder and hands the folder and
 * settings to run_batch or to UpdateWindow. The lock object lives until main returns, so the
 * folder stays claimed for the whole run.
 */
#include "common/file_places.h"
#include "updater/batch_run.h"
#include "updater/text_file.h"
#include "updater/update_config.h"
#include "updater/update_window.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <cstring>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcUpdate, "upd")

// One updater per program folder: a lock in the user's runtime folder, named after the folder.
std::unique_ptr<QLockFile> lock_instance(const QString& program_folder) {
    // RuntimeLocation can come back empty; the temporary folder then holds the lock instead.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    // The lock name uses the first 16 hex digits of the SHA-256 of the folder path, so each folder
    // maps to its own fixed name made only of hex characters.
    const QByteArray digest =
        QCryptographicHash::hash(program_folder.toUtf8(), QCryptographicHash::Sha256).toHex();
    auto lock =
        std::make_unique<QLockFile>(runtime + QStringLiteral("/qubmp-update-") +
                                    QString::fromLatin1(digest.left(16)) + QStringLiteral(".lock"));
    lock->setStaleLockTime(0); // only a dead owner makes the lock stale
    // tryLock(0) does not wait: while a live updater holds the lock, this returns null at once.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

bool batch_requested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--batch") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // The flag is read before any application object exists, because it decides whether a GUI-free
    // QCoreApplication or a QApplication is built.
    const bool batch = batch_requested(argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (batch)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    // A copy the user cannot write belongs to a package manager, which updates it. The check
    // stays quiet: the batch output is the updater's own messages alone.
    QLoggingCategory::setFilterRules(QStringLiteral("qub.places=false"));
    if (!qub::FilePlaces::decide(folder).portable()) {
        const QString text = qub::package_manager_update_text();
        if (batch) {
            std::fputs(qPrintable(text + u'\n'), stderr);
            return 2;
        }
        QMessageBox::information(nullptr, QStringLiteral("ネットワーク更新"), text);
        return 0;
    }
    const auto lock = lock_instance(folder);
    if (!lock) {
        if (batch)
            std::fputs("another updater is running for this program folder\n", stderr);
        // A refusal is exit code 2 in batch mode, while the windowed mode just exits quietly with
        // 0.
        return batch ? 2 : 0;
    }
    const upd::UpdateConfig config = upd::read_update_config(folder + upd::path_separator(folder) +
                                                             QStringLiteral("update.ini"));
    if (batch)
        return upd::run_batch(folder, config);

    upd::UpdateWindow window(folder, config,
                             [](const QString& player) { QProcess::startDetached(player, {}); });
    window.show();
    qCInfo(lcUpdate) << "updater window shown";
    return QApplication::exec();
}
