#include "time/clock_speech.h"

#include "common/player_state.h"

namespace qub {

namespace {
QString two_digits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

QString time_announcement(const QTime& time, int hour_style, const std::array<QString, 2>& texts) {
    const int hour = time.hour();
    QString reading;
    if (hour_style == 1)
        reading = hour < 12 ? QStringLiteral("AM ") + QString::number(hour)
                            : QStringLiteral("PM ") + QString::number(hour - 12);
    else
        reading = QString::number(hour);
    return texts[0] + u' ' + reading + u':' + two_digits(time.minute()) + u' ' + texts[1];
}

QString date_announcement(const QDate& date, int weekday_language,
                          const std::array<QString, 2>& texts) {
    const int day = date.dayOfWeek() % 7; // Qt counts Monday 1 to Sunday 7; the table Sunday 0
    const int language = weekday_language == 1 ? 1 : 0;
    const QString name =
        QString::fromUtf16(kDayNames[static_cast<size_t>(day)][static_cast<size_t>(language)]);
    return texts[0] + u' ' + QString::number(date.year()) + u'/' + two_digits(date.month()) + u'/' +
           two_digits(date.day()) + u'(' + name + u')' + u' ' + texts[1];
}

} // namespace qub
