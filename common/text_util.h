#pragma once

#include <QString>
#include <QStringList>

namespace qub {

// The text before the first NUL character, or the whole text when it has none.
QString nul_cut(const QString& text);

// Minutes, ":", two-digit whole seconds of a number of milliseconds (205000 -> "3:25",
// 4500000 -> "75:00"). Negative values count as 0.
QString time_text(qint64 ms);

// Splits a text into lines: CR LF, a lone CR and a lone LF each end a line. A line end at the
// very end of the text does not start another (empty) line.
QStringList split_lines(QStringView text);

// Joins lines, each followed by CR LF.
QString join_crlf(const QStringList& lines);

// The name part of a path: after its last "\" or "/".
QString file_name_part(const QString& path);

} // namespace qub
