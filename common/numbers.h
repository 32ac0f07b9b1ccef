#pragma once

#include <QStringView>
#include <QtGlobal>

namespace qub {

// The number rule used by every numeric field: blanks (space, tab, line feed) are skipped
// wherever they stand; then an optional sign, decimal digits and one optional decimal point are
// read, or "&H" with hexadecimal digits, or "&O" with octal digits. Reading stops at the first
// other character; a text with no number at its start counts as 0.
double leading_number(QStringView text);

// Round to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4); values
// beyond the 64-bit range saturate.
qint64 nearest_int(double value);

// The number rule followed by the nearest-integer rule.
qint64 whole_number(QStringView text);

// whole_number saturated to the range of int: for counts, positions and sizes.
int whole_int(QStringView text);

// A numeric reply: the decimal integer at the start of the text; 0 when the text is empty or
// does not start with a digit.
qint64 leading_integer(QStringView text);

} // namespace qub
