#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace upd {

// True when signature_text (one line: standard base64 of a 64-byte Ed25519 detached signature)
// signs exactly list_bytes under the 32-byte public key.
bool signature_valid(const QByteArray& list_bytes, const QByteArray& signature_text,
                     const QByteArray& public_key);

// One file line of list.txt: the name, a TAB, the size in bytes, a TAB and the lower-case hex
// SHA-256 of the file.
struct ListEntry {
    QString name;      // as listed; it is also the request path
    qint64 size = -1;  // -1 when the line carried no well-formed size
    QByteArray sha256; // 32 raw bytes; empty when the line carried no well-formed hash

    bool well_formed() const { return size >= 0 && !sha256.isEmpty(); }
};

// A signed list: its first line "version=" and the release's version (a decimal number such as
// 1.05), so that the signature covers the version, then the file lines; empty lines are skipped.
// A text whose first line is no version line (a list of the form before versions were signed)
// gives an empty version and no entries.
struct UpdateList {
    QString version; // as written, e.g. "1.05"
    QList<ListEntry> entries;
};

UpdateList parse_update_list(const QString& text);

// Where a listed name is stored: the absolute path inside program_folder, or "" when the name
// would lead outside it (absolute, "..", empty parts, a link on the way that leads out).
// "\" counts as a folder separator, as in names written on the old system.
QString install_path(const QString& program_folder, const QString& name);

} // namespace upd
