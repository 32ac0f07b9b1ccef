/*
 * Small text helpers: cutting at a NUL, formatting play times, splitting and joining CR LF lines,
 * and taking the name from a path.
 */
#include "common/text_util.h"

namespace qub {

QString nul_cut(const QString& text) {
    const auto nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString time_text(qint64 ms) {
    // Whole seconds are truncated, so 1999 ms gives "0:01"; minutes are never carried into hours.
    const qint64 s = ms > 0 ? ms / 1000 : 0;
    const qint64 m = s / 60;
    const qint64 ss = s - 60 * m;
    return QString::number(m) + u':' + (ss < 10 ? u"0" : u"") + QString::number(ss);
}

QStringList split_lines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        // A CR directly followed by LF is one line end, so CR LF does not produce an empty line
        // between them.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A trailing line end leaves start equal to n, so no empty last line is added; an empty text
    // gives an empty list.
    if (start < n)
        lines.append(text.sliced(start).toString());
    return lines;
}

QString join_crlf(const QStringList& lines) {
    QString out;
    for (const QString& line : lines)
        out += line + u"\r\n";
    return out;
}

QString file_name_part(const QString& path) {
    // With neither separator present both searches give -1, so mid(0) returns the whole path.
    const auto cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

} // namespace qub
