#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace upd {

// True when signature_text (one line: standard base64 of a 64-byte Ed25519 detached signature)
// signs exactly list_bytes under the 32-byte public key.
bool signature_valid(const QByteArray& list_bytes, const QByteArray& signature_text,
                     const QByteArray& public_key);

// One line of list.txt: a name, a TAB and the lower-case hex SHA-256 of the file.
struct ListEntry {
    QString name;      // as listed; it is also the request path
    QByteArray sha256; // 32 raw bytes; empty when the line carried no well-formed hash
};

// The entries of a list, in order; empty lines are skipped.
QList<ListEntry> parse_update_list(const QString& text);

// Where a listed name is stored: the absolute path inside program_folder, or "" when the name
// would lead outside it (absolute, "..", empty parts, a link on the way that leads out).
// "\" counts as a folder separator, as in names written on the old system.
QString install_path(const QString& program_folder, const QString& name);

} // namespace upd
