#pragma once

#include <QDateTime>
#include <QString>
#include <array>

namespace qub {

// What the character says when asked for the time: time text 1, a blank, the hour ("AM "/"PM "
// and the hour modulo 12 in 12-hour style), ":", the two-digit minute, a blank, time text 2.
QString time_announcement(const QTime& time, int hour_style, const std::array<QString, 2>& texts);

// And for the date: date text 1, a blank, year/two-digit month/two-digit day, the day name in
// parentheses (English or Japanese by the weekday language), a blank, date text 2.
QString date_announcement(const QDate& date, int weekday_language,
                          const std::array<QString, 2>& texts);

} // namespace qub
