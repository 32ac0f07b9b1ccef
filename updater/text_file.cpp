/*
 * Turns the bytes of the program folder's text files into text and values: it decodes as UTF-8 or
 * else CP932, splits lines, reads a leading number and joins folder paths.
 */
#include "updater/text_file.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace upd {

QString decode_text(const QByteArray& bytes) {
    // Only when the whole input decodes as UTF-8 without error is the UTF-8 reading kept.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // ICU's "windows-31j" is code page 932 with its vendor extensions; plain Shift_JIS otherwise.
    QStringDecoder cp932("windows-31j");
    if (!cp932.isValid())
        cp932 = QStringDecoder("Shift_JIS");
    return cp932.decode(bytes);
}

QStringList text_lines(const QString& text) {
    // "a CR LF b LF" splits into "a CR", "b" and ""; the empty last piece is dropped and the CR
    // chopped, giving "a" and "b". Empty text gives no lines.
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

double leading_number(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

QString path_separator(const QString& folder) {
    return folder.endsWith(u'/') ? QString() : QStringLiteral("/");
}

} // namespace upd
