#pragma once

#include <QDateTime>
#include <QString>
#include <array>

namespace qub {

// What the character says when asked for the time: time text 1, a blank, the hour ("AM "/"PM "
// and the hour modulo 12 in 12-hour style), ":", the two-digit minute, a blank, time text 2.
QString time_announcement(const QTime& time, bool twelve_hour, const std::array<QString, 2>& texts);

// And for the date: date text 1, a blank, year/two-digit month/two-digit day, the day name in
// parentheses (English or Japanese), a blank, date text 2.
QString date_announcement(const QDate& date, bool japanese_weekdays,
                          const std::array<QString, 2>& texts);

// The clock synchronisation's lines, from the skin's five adjust texts. At the start: adjust
// text 1, the server, adjust text 2.
QString adjust_start_text(const QString& server, const std::array<QString, 5>& texts);
// On failure: adjust text 3, or "miss." when the skin has none.
QString adjust_failure_text(const std::array<QString, 5>& texts);
// Once the clock is set: adjust text 4, then in double quotes the date (year/two-digit
// month/two-digit day), two blanks and the 24-hour time with two-digit minute and second, then
// adjust text 5.
QString adjust_success_text(const QDateTime& local, const std::array<QString, 5>& texts);

} // namespace qub
