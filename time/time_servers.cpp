/*
 * Supplies the built-in server list, the fallback to its first entry, and the splitting of a typed
 * server into host and port.
 */
#include "time/time_servers.h"

namespace qub {

QStringList time_server_names() {
    QStringList names;
    for (const char16_t* name : kTimeServers)
        names << QString::fromUtf16(name);
    return names;
}

QString time_server_in_use(const QString& chosen) {
    const QString server = chosen.trimmed();
    // Surrounding spaces are dropped, and a blank choice falls back to the list's first entry.
    return server.isEmpty() ? QString::fromUtf16(kTimeServers.front()) : server;
}

std::optional<ServerAddress> parse_server_address(QStringView text, int default_port) {
    QStringView host = text;
    QStringView port;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        // Example: "[::1]:4123" gives host "::1" and port 4123, and "[::1]" keeps the default
        // port; anything but a colon after the bracket is refused.
        host = text.mid(1, close - 1);
        const QStringView rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return std::nullopt;
            port = rest.mid(1);
        }
    } else if (text.count(u':') == 1) {
        const qsizetype colon = text.indexOf(u':');
        host = text.left(colon);
        port = text.mid(colon + 1);
    }
    if (host.isEmpty())
        return std::nullopt;
    int number = default_port;
    if (!port.isNull()) {
        bool ok = false;
        number = port.toInt(&ok);
        // A port must start with a digit, which refuses a leading sign such as "+123" that toInt
        // would accept.
        if (!ok || number < 1 || number > 65535 || !port.front().isDigit())
            return std::nullopt;
    }
    return ServerAddress{host.toString(), number};
}

} // namespace qub
