#include "system/desktop_shortcut.h"

#include "common/file_io.h"
#include "common/paths.h"
#include "system/desktop_entry.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcShortcut, "qub.system.shortcut")
constexpr int kToolWaitMs = 5000;

// The trust mark of desktops that keep it in file metadata; it needs their session bus, and
// without one the tool would try to start a bus of its own.
void mark_trusted(const QString& path) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QProcess gio;
    gio.start(QStringLiteral("gio"), {QStringLiteral("set"), path,
                                      QStringLiteral("metadata::trusted"), QStringLiteral("true")});
    if (!gio.waitForFinished(kToolWaitMs) || gio.exitCode() != 0)
        qCInfo(lcShortcut) << "no trust mark for the launcher:" << gio.errorString();
}
} // namespace

QString desktop_folder() {
    QProcess tool;
    tool.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
    if (!tool.waitForFinished(kToolWaitMs) || tool.exitCode() != 0)
        return {};
    const QString folder = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString shortcut_path(const QString& desktop, const QString& executable) {
    return desktop + u'/' + executable + QStringLiteral(".desktop");
}

bool create_desktop_shortcut(const QString& desktop, const QString& program_folder,
                             const QString& executable) {
    DesktopEntry entry;
    entry.name = QStringLiteral("QUBmp");
    entry.comment = QStringLiteral("QUB DovazIzadur（製作：Pelagon）");
    entry.program = program_file(program_folder, executable);
    entry.working_folder = program_folder;
    const QString path = shortcut_path(desktop, executable);
    if (!write_file_atomic(path, desktop_entry_text(entry)) ||
        !QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup |
                                         QFile::ExeOther)) {
        qCWarning(lcShortcut) << "cannot write the desktop launcher" << path;
        return false;
    }
    mark_trusted(path);
    return true;
}

void delete_desktop_shortcut(const QString& desktop, const QString& executable) {
    QFile::remove(shortcut_path(desktop, executable));
}

} // namespace qub
