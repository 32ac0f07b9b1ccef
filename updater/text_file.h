#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace upd {

// Text files of the program folder are written as CP932 on the old system and as UTF-8 by
// Linux editors: bytes that are valid UTF-8 are read as UTF-8 (a BOM is dropped), others as CP932.
QString decode_text(const QByteArray& bytes);

// The lines of a text, CR LF or LF ends; a last line without an end counts, a final end does not
// make an empty line.
QStringList text_lines(const QString& text);

// The first value of a version file as a number ("1.05" gives 1.05): the leading decimal number
// of the text after blanks; 0 when the text starts with no number.
double leading_number(const QString& text);

// "" when the folder path already ends in a separator (the file-system root), else "/".
QString path_separator(const QString& folder);

} // namespace upd
