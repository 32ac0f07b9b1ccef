/*
 * Asks xdg-user-dir for the desktop folder, writes a launcher entry for the program there, and
 * removes it again. create_desktop_shortcut fills a DesktopEntry and writes its text atomically.
 * It then adds execute permission for owner, group and others, and finally asks gio to set the
 * trust mark. Each failure before the trust mark returns its own ShortcutOutcome, which
 * shortcut_failure_text turns into the message shown to the user. A missing trust mark is only
 * logged, and the launcher still counts as made.
 */
#include "system/desktop_shortcut.h"

#include "common/file_io.h"
#include "common/paths.h"
#include "system/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcShortcut, "qub.system.shortcut")
constexpr int kToolWaitMs = 5000;

// The trust mark of desktops that keep it in file metadata; it needs their session bus, and
// without one the tool would try to start a bus of its own.
void mark_trusted(const QString& path) {
    // Without a session bus address, gio is not started at all.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QProcess gio;
    gio.start(QStringLiteral("gio"), {QStringLiteral("set"), path,
                                      QStringLiteral("metadata::trusted"), QStringLiteral("true")});
    // A gio run that does not finish within five seconds, or that exits non-zero, is logged at
    // info level and nothing more.
    if (!gio.waitForFinished(kToolWaitMs) || gio.exitCode() != 0)
        qCInfo(lcShortcut) << "no trust mark for the launcher:" << gio.errorString();
}
} // namespace

QString desktop_folder() {
    QProcess tool;
    tool.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
    // A missing tool, a timeout or a non-zero exit all give "", which create_desktop_shortcut
    // reports as NoDesktopFolder.
    if (!tool.waitForFinished(kToolWaitMs) || tool.exitCode() != 0)
        return {};
    const QString folder = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    // The output is trimmed of its trailing newline, and anything that is not an absolute path
    // also gives "".
    return QDir::isAbsolutePath(folder) ? folder : QString();
}

QString shortcut_path(const QString& desktop, const QString& executable) {
    // For example, "/home/u/Desktop" and "QUBmp" give "/home/u/Desktop/QUBmp.desktop".
    return desktop + u'/' + executable + QStringLiteral(".desktop");
}

ShortcutOutcome create_desktop_shortcut(const QString& desktop, const QString& program_folder,
                                        const QString& executable) {
    if (desktop.isEmpty())
        return ShortcutOutcome::NoDesktopFolder;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(desktop)) {
        qCWarning(lcShortcut) << "cannot make the desktop folder" << desktop;
        return ShortcutOutcome::FolderNotMade;
    }
    DesktopEntry entry;
    entry.name = QStringLiteral("QUBmp");
    entry.comment = QStringLiteral("QUB DovazIzadur（製作：Pelagon）");
    entry.program = program_file(program_folder, executable);
    entry.working_folder = program_folder;
    entry.icon = program_file(program_folder, QString::fromUtf16(kProgramIconFile));
    const QString path = shortcut_path(desktop, executable);
    // The || short-circuits, so permissions are changed only after a successful write. The execute
    // bits are added to the bits the written file already has.
    if (!write_file_atomic(path, desktop_entry_text(entry)) ||
        !QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup |
                                         QFile::ExeOther)) {
        qCWarning(lcShortcut) << "cannot write the desktop launcher" << path;
        return ShortcutOutcome::NotWritten;
    }
    mark_trusted(path);
    return ShortcutOutcome::Made;
}

void delete_desktop_shortcut(const QString& desktop, const QString& executable) {
    // The result is not checked, so removing a launcher that is not there passes silently.
    QFile::remove(shortcut_path(desktop, executable));
}

QString shortcut_failure_text(ShortcutOutcome outcome, const QString& desktop) {
    switch (outcome) {
    case ShortcutOutcome::Made:
        break;
    case ShortcutOutcome::NoDesktopFolder:
        return QStringLiteral(
            "デスクトップのフォルダが分からないため、ショートカットを作成できま"
            "せんでした。\r\nxdg-user-dir DESKTOP が答えるように設定してください。");
    case ShortcutOutcome::FolderNotMade:
        return QStringLiteral("デスクトップのフォルダ「%1」を作成できないため、ショートカットを作"
                              "成できませんでした。")
            .arg(desktop);
    case ShortcutOutcome::NotWritten:
        return QStringLiteral(
                   "デスクトップのフォルダ「%1」にショートカットを書き込めませんでした。")
            .arg(desktop);
    }
    // Made gives "", and so does any value outside the enum.
    return {};
}

} // namespace qub
