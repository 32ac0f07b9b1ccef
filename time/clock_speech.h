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

// How far the clock moved, said after the success text: "0.012秒進めたよ。" for a clock that was
// behind, "…秒戻したよ。" for one that was ahead (seconds to the millisecond below a minute,
// whole seconds above), "ずれはなかったよ。" when it was right to the millisecond.
QString clock_moved_text(qint64 offset_us);
// The question before a clock off by more than an hour is moved: the server and the offset.
QString clock_question_text(const QString& server, qint64 offset_us);
// The user kept the clock as it was.
QString clock_left_alone_text();
// The server's time is more than a year off: not believed, nothing set.
QString clock_not_believed_text();
// The clock could not be set for want of the right, and how to grant it.
QString clock_not_permitted_text();
QString clock_permission_help_text();

} // namespace qub
