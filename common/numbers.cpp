/*
 * Parses numeric text by one rule. leading_number reads a decimal, &H hexadecimal or &O octal
 * value, skipping blanks anywhere. nearest_int rounds the result with saturation, and the whole_
 * helpers chain the two steps. leading_integer is a stricter reader that accepts digits only.
 */
#include "common/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qub {

namespace {
bool is_blank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

int digit_value(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads digits of the radix from position i and skips blanks between them: "&H1 F" gives 31, and
// "&HFG" stops at G with 15.
double radix_number(QStringView text, qsizetype i, int radix) {
    double value = 0;
    for (; i < text.size(); ++i) {
        if (is_blank(text[i]))
            continue;
        const int digit = digit_value(text[i]);
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
    }
    return value;
}
} // namespace

double leading_number(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    // This branch needs a character after '&', and no sign is read before it. An '&' followed by
    // another letter, as in "&X1", reads as 0.
    if (i + 1 < text.size() && text[i] == u'&') {
        const QChar kind = text[i + 1].toUpper();
        if (kind == u'H')
            return radix_number(text, i + 2, 16);
        if (kind == u'O')
            return radix_number(text, i + 2, 8);
        return 0;
    }
    double sign = 1;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        sign = text[i] == u'-' ? -1 : 1;
        ++i;
    }
    double value = 0;
    bool after_point = false;
    double place = 0.1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (is_blank(c))
            continue;
        // Only the first point counts; a second one ends the number, so "1.2.3" gives 1.2.
        if (c == u'.' && !after_point) {
            after_point = true;
            continue;
        }
        const int digit = digit_value(c);
        if (digit < 0 || digit > 9)
            break;
        if (after_point) {
            value += digit * place;
            place /= 10;
        } else {
            value = value * 10 + digit;
        }
    }
    return sign * value;
}

qint64 nearest_int(double value) {
    // Values past the 64-bit range (a field of thirty digits) saturate instead of overflowing.
    constexpr double kLimit = 9.2e18;
    // NaN maps to 0. The clamp keeps the cast within range, and nearbyint follows the current
    // rounding mode, which by default sends halves to even.
    if (std::isnan(value))
        return 0;
    return static_cast<qint64>(std::nearbyint(std::clamp(value, -kLimit, kLimit)));
}

qint64 whole_number(QStringView text) {
    return nearest_int(leading_number(text));
}

int whole_int(QStringView text) {
    return static_cast<int>(std::clamp<qint64>(whole_number(text), std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

qint64 leading_integer(QStringView text) {
    qint64 value = 0;
    for (const QChar c : text) {
        // Unlike leading_number, this accepts no blanks, sign or point: " 12" gives 0, and "7x"
        // gives 7.
        if (c.unicode() < u'0' || c.unicode() > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace qub
