/*
 * Parses update.ini into an UpdateConfig line by line. When a key repeats, the later line wins. A
 * missing or unreadable file gives the defaults.
 */
#include "updater/update_config.h"

#include "updater/text_file.h"

#include <QFile>

namespace upd {

namespace {
constexpr int kPublicKeyBytes = 32;

void take_server(const QString& value, UpdateConfig& config) {
    // The last colon splits host from port. "host:8080" gives port 8080, and a value without a
    // colon is all host, keeping port 80.
    const qsizetype colon = value.lastIndexOf(u':');
    if (colon < 0) {
        config.host = value;
        return;
    }
    bool ok = false;
    const uint port = value.mid(colon + 1).toUInt(&ok);
    config.host = value.left(colon);
    // A non-number, zero or over-range port, or an empty host as in ":80", marks the server
    // invalid, and the flow then ends with NoServer.
    if (!ok || port == 0 || port > 65535 || config.host.isEmpty()) {
        config.server_valid = false;
        return;
    }
    config.port = static_cast<quint16>(port);
}
} // namespace

UpdateConfig parse_update_config(const QString& text) {
    UpdateConfig config;
    for (const QString& raw : text_lines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == u"server") {
            // A server line resets every server field and keeps only the key, so an invalid
            // earlier server line does not linger.
            config = UpdateConfig{
                .host = {}, .port = 80, .public_key = config.public_key, .server_valid = true};
            if (!value.isEmpty())
                take_server(value, config);
        } else if (key == u"public_key") {
            const auto decoded = QByteArray::fromBase64Encoding(
                value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            // A base64 error or a length other than 32 bytes empties the key, even if an earlier
            // line gave a good one.
            config.public_key = decoded && decoded.decoded.size() == kPublicKeyBytes
                                    ? decoded.decoded
                                    : QByteArray();
        }
    }
    return config;
}

UpdateConfig read_update_config(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse_update_config(decode_text(file.readAll()));
}

} // namespace upd
