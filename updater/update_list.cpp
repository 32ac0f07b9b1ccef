/*
 * Checks a detached Ed25519 signature over the raw list bytes with libsodium, parses the list text
 * into a version and file entries, and maps a listed name to a path inside the program folder.
 * Parsing keeps malformed file lines as entries with size -1 and no hash, so callers must test
 * well_formed(). Only a missing or bad version line empties the whole result.
 */
#include "updater/update_list.h"

#include "updater/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <sodium.h>
#include <utility>

namespace upd {

bool signature_valid(const QByteArray& list_bytes, const QByteArray& signature_text,
                     const QByteArray& public_key) {
    // The key must be exactly 32 bytes. sodium_init() returns a negative value only on failure and
    // may be called again.
    if (public_key.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return false;
    // Trimming drops a trailing newline. With AbortOnBase64DecodingErrors, any other stray
    // character makes the decode fail.
    const auto signature = QByteArray::fromBase64Encoding(signature_text.trimmed(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    // The signature must be exactly 64 bytes.
    if (!signature || signature.decoded.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.decoded.constData()),
               reinterpret_cast<const unsigned char*>(list_bytes.constData()),
               static_cast<unsigned long long>(list_bytes.size()),
               reinterpret_cast<const unsigned char*>(public_key.constData())) == 0;
}

namespace {
ListEntry parse_entry(const QString& line) {
    // The greedy first group lets a name contain tabs: only the last two tab-separated fields are
    // taken as size and hash, so "a\tb\t12\th" gives the name "a\tb".
    static const QRegularExpression kLine(QStringLiteral("^(.*)\t([^\t]*)\t([^\t]*)$"));
    static const QRegularExpression kSize(QStringLiteral("^\\d+$"));
    static const QRegularExpression kHex(QStringLiteral("^[0-9a-f]{64}$"));
    const QRegularExpressionMatch fields = kLine.match(line);
    // A line without two tabs is kept whole as the name, and it is not well formed.
    if (!fields.hasMatch())
        return {.name = line, .size = -1, .sha256 = {}};
    ListEntry entry{.name = fields.captured(1), .size = -1, .sha256 = {}};
    bool ok = false;
    const qint64 size = fields.captured(2).toLongLong(&ok);
    // toLongLong alone would accept a sign or surrounding spaces, and kSize alone would accept
    // digit strings that overflow. Both checks together allow plain, in-range digits only.
    if (ok && kSize.match(fields.captured(2)).hasMatch())
        entry.size = size;
    // The hash may carry trailing spaces or a CR, but it must be exactly 64 lower-case hex digits;
    // upper-case hex is rejected.
    if (kHex.match(fields.captured(3).trimmed()).hasMatch())
        entry.sha256 = QByteArray::fromHex(fields.captured(3).trimmed().toLatin1());
    return entry;
}
} // namespace

UpdateList parse_update_list(const QString& text) {
    // "1.05" matches, but "1.0.5" and "version= 1" do not.
    static const QRegularExpression kVersion(QStringLiteral("^version=(\\d+(\\.\\d+)?)$"));
    UpdateList list;
    bool first = true;
    for (const QString& line : text_lines(text)) {
        if (line.trimmed().isEmpty())
            continue;
        // std::exchange returns true only for the first non-blank line, so only that line is
        // checked as the version.
        if (std::exchange(first, false)) {
            const QRegularExpressionMatch version = kVersion.match(line);
            // Returns an empty list, discarding everything, not just the version.
            if (!version.hasMatch())
                return {};
            list.version = version.captured(1);
            continue;
        }
        list.entries.append(parse_entry(line));
    }
    return list;
}

QString install_path(const QString& program_folder, const QString& name) {
    QString relative = name;
    relative.replace(u'\\', u'/');
    // A second character ':' rejects drive forms such as "C:x".
    if (relative.isEmpty() || relative.startsWith(u'/') ||
        (relative.size() >= 2 && relative.at(1) == u':'))
        return {};
    const QStringList parts = relative.split(u'/');
    for (const QString& part : parts) {
        // Empty parts reject "a//b" and a trailing "/".
        if (part.isEmpty() || part == u"." || part == u"..")
            return {};
    }
    // canonicalFilePath() is empty when the folder does not exist.
    const QString root = QFileInfo(program_folder).canonicalFilePath();
    if (root.isEmpty())
        return {};
    // Every part that exists already must resolve inside the folder, so that no link on the
    // way (or at the end) carries the file elsewhere.
    QString path = root;
    for (const QString& part : parts) {
        path += u'/' + part;
        const QFileInfo info(path);
        // Nothing can exist below a missing part, so the walk stops there. isSymLink() catches
        // dangling links, which exists() reports as missing.
        if (!info.exists() && !info.isSymLink())
            break;
        const QString resolved = info.canonicalFilePath();
        // A dangling link resolves to "" and is refused. The appended "/" keeps "/opt/app2" from
        // passing as inside "/opt/app".
        if (resolved.isEmpty() || !resolved.startsWith(root + u'/'))
            return {};
    }
    // The result is built from the checked parts, not from the resolved paths.
    return root + u'/' + parts.join(u'/');
}

} // namespace upd
