/*
 * Registers and unregisters the player's file types with a freedesktop desktop, one association
 * box at a time. specify draws any missing type icons, writes the box's MIME package, rebuilds the
 * user's type database, rewrites the application entry and makes the player the default for the
 * box's types. unspecify first gives the defaults back, then removes the package and icons,
 * rebuilds the database and rewrites the entry. Which boxes count as registered is read from which
 * package files exist, so the entry is always rewritten after a package is written or removed.
 * Defaults the player replaces are kept in a separate key file under config_home until their box
 * is removed.
 */
#include "system/xdg_associations.h"

#include "common/file_io.h"
#include "system/association_table.h"
#include "system/desktop_entry.h"
#include "system/key_file.h"
#include "system/type_icons.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QXmlStreamWriter>
#include <algorithm>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcAssoc, "qub.system.associations")

const QString kDefaults = QStringLiteral("Default Applications");
const QString kAdded = QStringLiteral("Added Associations");
const QString kRemembered = QStringLiteral("Previous Defaults");
constexpr int kIconSize = 64;
constexpr int kUpdateWaitMs = 20000;

// The table's rows for one box, in table order; a box with no rows gives an empty list.
QList<AssociatedExtension> rows_of(int box) {
    QList<AssociatedExtension> rows;
    for (const AssociatedExtension& row : kAssociatedExtensions) {
        if (row.box == box)
            rows.append(row);
    }
    return rows;
}

// The box's types, each once, in table order.
QStringList types_of(int box) {
    QStringList types;
    for (const AssociatedExtension& row : rows_of(box)) {
        const QString type = QString::fromUtf16(row.mime_type);
        // Several extensions can share one type; contains keeps only its first position, so two
        // rows of the same type give one entry.
        if (!types.contains(type))
            types.append(type);
    }
    return types;
}

QString icon_path(const XdgFolders& folders, int icon_index) {
    return folders.data_home + QStringLiteral("/icons/hicolor/%1x%1/mimetypes/").arg(kIconSize) +
           type_icon_name(icon_index) + QStringLiteral(".png");
}

// The parent folders are created first; a failure of either step is logged and returned as false.
bool write_into(const QString& path, const QByteArray& bytes) {
    const bool done =
        QDir().mkpath(QFileInfo(path).absolutePath()) && write_file_atomic(path, bytes);
    if (!done)
        qCWarning(lcAssoc) << "cannot write" << path;
    return done;
}

// When read_file_bytes gives nothing, the key file is built from empty bytes and starts with no
// keys.
KeyFile read_key_file(const QString& path) {
    return KeyFile(read_file_bytes(path).value_or(QByteArray()));
}

// The MIME package of one box: for each type its name and icon; globs and the type itself for
// what the system's database does not know.
QByteArray package_xml(int box) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("mime-info"));
    w.writeDefaultNamespace(
        QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    for (const QString& type : types_of(box)) {
        // The type's comment and icon come from its first row; types_of took every type from these
        // same rows, so find_if always finds one and first is never the end.
        const QList<AssociatedExtension> rows = rows_of(box);
        const auto first = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
            return type == QStringView(row.mime_type);
        });
        w.writeStartElement(QStringLiteral("mime-type"));
        w.writeAttribute(QStringLiteral("type"), type);
        w.writeTextElement(QStringLiteral("comment"), QString::fromUtf16(first->type_name));
        w.writeEmptyElement(QStringLiteral("icon"));
        w.writeAttribute(QStringLiteral("name"), type_icon_name(first->icon_index));
        // The skin package type is declared a subclass of application/zip, so programs that handle
        // zip files also accept it.
        if (type == QStringView(kSkinPackageType)) {
            w.writeEmptyElement(QStringLiteral("sub-class-of"));
            w.writeAttribute(QStringLiteral("type"), QStringLiteral("application/zip"));
        }
        for (const AssociatedExtension& row : rows) {
            // Only rows marked own_glob get a glob pattern; for the other rows the system's
            // database already has the extension.
            if (row.own_glob && type == QStringView(row.mime_type)) {
                w.writeEmptyElement(QStringLiteral("glob"));
                w.writeAttribute(QStringLiteral("pattern"),
                                 QStringLiteral("*.") + QString::fromUtf16(row.extension));
            }
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

// A ";"-separated list of entries with one entry taken out.
QString without_entry(const QString& list, const QString& entry) {
    QStringList items = list.split(u';', Qt::SkipEmptyParts);
    items.removeAll(entry);
    // Empty items are dropped and a trailing ';' is kept as in mimeapps.list; e.g.
    // "a;qubmp.desktop;b" without qubmp.desktop gives "a;b;", and taking out the only entry gives
    // an empty string.
    return items.isEmpty() ? QString() : items.join(u';') + u';';
}

} // namespace

XdgFolders user_xdg_folders() {
    const QString home = QDir::homePath();
    // A variable that is unset, empty or relative is ignored and HOME plus the fallback is used,
    // as the XDG base directory rules require.
    const auto folder = [&](const char* variable, const QString& fallback) {
        const QString set = qEnvironmentVariable(variable);
        return QDir::isAbsolutePath(set) ? set : home + fallback;
    };
    return {folder("XDG_DATA_HOME", QStringLiteral("/.local/share")),
            folder("XDG_CONFIG_HOME", QStringLiteral("/.config"))};
}

XdgAssociations::XdgAssociations(XdgFolders folders, QString program_path, QString icon_path)
    : folders_(std::move(folders)), program_path_(std::move(program_path)),
      icon_path_(std::move(icon_path)) {}

QString XdgAssociations::entry_name() {
    return QStringLiteral("qubmp.desktop");
}

QString XdgAssociations::entry_path() const {
    return folders_.data_home + QStringLiteral("/applications/") + entry_name();
}

QString XdgAssociations::package_path(int box) const {
    return folders_.data_home + QStringLiteral("/mime/packages/qubmp-box%1.xml").arg(box);
}

QString XdgAssociations::remembered_defaults_path() const {
    return folders_.config_home + QStringLiteral("/qubmp/previous-defaults");
}

QString XdgAssociations::mimeapps_path() const {
    return folders_.config_home + QStringLiteral("/mimeapps.list");
}

// Icons already on disk are kept; a missing one is drawn at 64 pixels and encoded as PNG in memory
// before it is written. The package is written before write_application_entry, which finds
// registered types by the packages present.
void XdgAssociations::specify(int box) {
    for (const AssociatedExtension& row : rows_of(box)) {
        const QString icon = icon_path(folders_, row.icon_index);
        if (!QFileInfo::exists(icon)) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            draw_type_icon(row.icon_index, kIconSize).save(&buffer, "PNG");
            write_into(icon, png);
        }
    }
    write_into(package_path(box), package_xml(box));
    update_mime_database();
    write_application_entry();
    take_defaults(types_of(box));
}

// Defaults are given back while the box's types are still known; removing the package then drops
// them from registered_types, so the rewritten entry no longer lists them and is deleted once no
// box remains.
void XdgAssociations::unspecify(int box) {
    give_back_defaults(types_of(box));
    QFile::remove(package_path(box));
    for (const AssociatedExtension& row : rows_of(box))
        QFile::remove(icon_path(folders_, row.icon_index));
    update_mime_database();
    write_application_entry();
}

// The types of every box registered now, by the packages present.
QStringList XdgAssociations::registered_types() const {
    QStringList types;
    // Types are appended box by box with no check across boxes.
    for (int box = 0; box < kAssociationBoxes; ++box) {
        if (QFileInfo::exists(package_path(box)))
            types += types_of(box);
    }
    return types;
}

// The entry lists what the player opens; without any type it goes away. It opens files only: the
// player's place among the applications is the package's entry or the desktop launcher.
void XdgAssociations::write_application_entry() const {
    const QStringList types = registered_types();
    if (types.isEmpty()) {
        QFile::remove(entry_path());
        return;
    }
    DesktopEntry entry;
    entry.name = QStringLiteral("QUBmp");
    entry.comment = QStringLiteral("QUB DovazIzadur");
    entry.program = program_path_;
    entry.icon = icon_path_;
    entry.in_menus = false;
    entry.takes_files = true;
    entry.mime_types = types;
    write_into(entry_path(), desktop_entry_text(entry));
}

// For each type the former default is remembered only when it is not already the player and
// nothing is remembered yet, so a second registration keeps the first one. The player then becomes
// the default and moves to the front of Added Associations: "vlc.desktop;qubmp.desktop;" becomes
// "qubmp.desktop;vlc.desktop;", and an empty list becomes "qubmp.desktop;".
void XdgAssociations::take_defaults(const QStringList& types) const {
    KeyFile apps = read_key_file(mimeapps_path());
    const QString remembered_path = remembered_defaults_path();
    KeyFile remembered = read_key_file(remembered_path);
    for (const QString& type : types) {
        const std::optional<QString> before = apps.value(kDefaults, type);
        // A default that is already ours keeps the one remembered when it became ours.
        if (before != entry_name() && !remembered.value(kRemembered, type))
            remembered.set(kRemembered, type, before.value_or(QString()));
        apps.set(kDefaults, type, entry_name());
        const QString added = apps.value(kAdded, type).value_or(QString());
        apps.set(kAdded, type, entry_name() + u';' + without_entry(added, entry_name()));
    }
    write_into(remembered_path, remembered.text());
    write_into(mimeapps_path(), apps.text());
}

// A default is given back only while it is still the player's, so one the user chose since stays;
// with nothing remembered the key is removed. The remembered value is dropped either way, and the
// player is taken out of Added Associations, whose key goes when the list is left empty.
void XdgAssociations::give_back_defaults(const QStringList& types) const {
    KeyFile apps = read_key_file(mimeapps_path());
    const QString remembered_path = remembered_defaults_path();
    KeyFile remembered = read_key_file(remembered_path);
    for (const QString& type : types) {
        const QString before = remembered.value(kRemembered, type).value_or(QString());
        if (apps.value(kDefaults, type) == entry_name()) {
            if (before.isEmpty())
                apps.remove(kDefaults, type);
            else
                apps.set(kDefaults, type, before);
        }
        remembered.remove(kRemembered, type);
        const QString added =
            without_entry(apps.value(kAdded, type).value_or(QString()), entry_name());
        if (added.isEmpty())
            apps.remove(kAdded, type);
        else
            apps.set(kAdded, type, added);
    }
    write_into(remembered_path, remembered.text());
    write_into(mimeapps_path(), apps.text());
}

// The user's type database is rebuilt from its packages; without it the new globs and names are
// not seen. Its failure is logged: the defaults still stand.
void XdgAssociations::update_mime_database() const {
    const QString mime = folders_.data_home + QStringLiteral("/mime");
    // The packages folder is created first, so the command runs on an existing tree.
    QDir().mkpath(mime + QStringLiteral("/packages"));
    QProcess update;
    update.start(QStringLiteral("update-mime-database"), {mime});
    // It waits at most 20 seconds; a timeout, a failure to start or a nonzero exit code is only
    // logged.
    if (!update.waitForFinished(kUpdateWaitMs) || update.exitCode() != 0)
        qCWarning(lcAssoc) << "update-mime-database failed:" << update.errorString()
                           << update.readAllStandardError();
}

} // namespace qub
