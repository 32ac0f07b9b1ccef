#include "updater/update_list.h"

#include "updater/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <sodium.h>

namespace upd {

bool signature_valid(const QByteArray& list_bytes, const QByteArray& signature_text,
                     const QByteArray& public_key) {
    if (public_key.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return false;
    const auto signature = QByteArray::fromBase64Encoding(signature_text.trimmed(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || signature.decoded.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.decoded.constData()),
               reinterpret_cast<const unsigned char*>(list_bytes.constData()),
               static_cast<unsigned long long>(list_bytes.size()),
               reinterpret_cast<const unsigned char*>(public_key.constData())) == 0;
}

QList<ListEntry> parse_update_list(const QString& text) {
    QList<ListEntry> entries;
    for (const QString& line : text_lines(text)) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype tab = line.lastIndexOf(u'\t');
        ListEntry entry{.name = tab < 0 ? line : line.left(tab), .sha256 = {}};
        const QString hex = tab < 0 ? QString() : line.mid(tab + 1).trimmed();
        static const QRegularExpression kHex(QStringLiteral("^[0-9a-f]{64}$"));
        if (kHex.match(hex).hasMatch())
            entry.sha256 = QByteArray::fromHex(hex.toLatin1());
        entries.append(entry);
    }
    return entries;
}

QString install_path(const QString& program_folder, const QString& name) {
    QString relative = name;
    relative.replace(u'\\', u'/');
    if (relative.isEmpty() || relative.startsWith(u'/') ||
        (relative.size() >= 2 && relative.at(1) == u':'))
        return {};
    const QStringList parts = relative.split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return {};
    }
    const QString root = QFileInfo(program_folder).canonicalFilePath();
    if (root.isEmpty())
        return {};
    // Every part that exists already must resolve inside the folder, so that no link on the
    // way (or at the end) carries the file elsewhere.
    QString path = root;
    for (const QString& part : parts) {
        path += u'/' + part;
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            break;
        const QString resolved = info.canonicalFilePath();
        if (resolved.isEmpty() || !resolved.startsWith(root + u'/'))
            return {};
    }
    return root + u'/' + parts.join(u'/');
}

} // namespace upd
