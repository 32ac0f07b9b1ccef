#pragma once

#include <QByteArray>
#include <QString>

namespace upd {

// What update.ini beside the program says. Lines "key=value"; blanks around both are ignored,
// and so are empty lines and lines starting with ";" or "#". Nothing is built in: without a
// server the updater connects nowhere, without a key it installs nothing.
struct UpdateConfig {
    QString host;             // "server=host[:port]"; "" when none is set
    quint16 port = 80;        // port 80 when the line names none
    QByteArray public_key;    // "public_key=" standard base64 of 32 bytes; empty when absent or bad
    bool server_valid = true; // false when the server line cannot be read (a bad port)
};

UpdateConfig parse_update_config(const QString& text);

// Reads program folder's update.ini; a missing file gives an empty configuration.
UpdateConfig read_update_config(const QString& path);

} // namespace upd
