/*
 * In a portable copy, moves a delivered update.ex_ over the program folder's update file and makes
 * it executable. Each failed step is logged.
 */
#include "app/process/updater_handover.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcStart, "qub.app.start")
}

bool install_new_updater(const FilePlaces& places) {
    const QString delivered = places.program_file(QStringLiteral("update.ex_"));
    const QString updater = places.program_file(QStringLiteral("update"));
    // Nothing is done for an installed copy or when no file was delivered.
    if (!places.portable() || !QFileInfo::exists(delivered))
        return false;
    // The old file is removed first, since QFile::rename does not replace an existing target.
    if (QFileInfo::exists(updater) && !QFile::remove(updater)) {
        qCWarning(lcStart) << "cannot remove the old updater" << updater;
        return false;
    }
    if (!QFile::rename(delivered, updater)) {
        qCWarning(lcStart) << "cannot install the new updater" << delivered;
        return false;
    }
    // Execute bits are added to whatever permissions the file had; the result of setPermissions
    // does not change the return value.
    QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner |
                                       QFileDevice::ExeGroup | QFileDevice::ExeOther |
                                       QFileDevice::ExeUser);
    return true;
}

} // namespace qub
