/*
 * Builds the character's lines about time, date and clock synchronisation by joining the skin's
 * texts around numbers formatted here. Minutes, months and days are padded to two digits, day
 * names come from the table below, and offsets in microseconds are worded through seconds_text.
 */
#include "time/clock_speech.h"

#include <array>

namespace qub {

// Day names: column 0 English, column 1 Japanese; row 0 is Sunday.
constexpr std::array<std::array<const char16_t*, 2>, 7> kDayNames = {{
    {u"Sun", u"日"},
    {u"Mon", u"月"},
    {u"Tue", u"火"},
    {u"Wed", u"水"},
    {u"Thu", u"木"},
    {u"Fri", u"金"},
    {u"Sat", u"土"},
}};

namespace {
// Zero-padded to width two: 5 gives 05; longer values are not cut.
QString two_digits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

QString time_announcement(const QTime& time, bool twelve_hour,
                          const std::array<QString, 2>& texts) {
    const int hour = time.hour();
    QString reading;
    if (twelve_hour)
        reading = hour < 12 ? QStringLiteral("AM ") + QString::number(hour)
                            : QStringLiteral("PM ") + QString::number(hour - 12);
    else
        reading = QString::number(hour);
    // For 13:05 in 12-hour style: texts[0], a blank, PM 1:05, a blank, texts[1].
    return texts[0] + u' ' + reading + u':' + two_digits(time.minute()) + u' ' + texts[1];
}

QString date_announcement(const QDate& date, bool japanese_weekdays,
                          const std::array<QString, 2>& texts) {
    const int day = date.dayOfWeek() % 7; // Qt counts Monday 1 to Sunday 7; the table Sunday 0
    const int language = japanese_weekdays ? 1 : 0;
    const QString name =
        QString::fromUtf16(kDayNames[static_cast<size_t>(day)][static_cast<size_t>(language)]);
    return texts[0] + u' ' + QString::number(date.year()) + u'/' + two_digits(date.month()) + u'/' +
           two_digits(date.day()) + u'(' + name + u')' + u' ' + texts[1];
}

QString adjust_start_text(const QString& server, const std::array<QString, 5>& texts) {
    return texts[0] + server + texts[1];
}

QString adjust_failure_text(const std::array<QString, 5>& texts) {
    // A skin without a failure text still gets a line spoken.
    return texts[2].isEmpty() ? QStringLiteral("miss.") : texts[2];
}

QString adjust_success_text(const QDateTime& local, const std::array<QString, 5>& texts) {
    const QDate date = local.date();
    const QTime time = local.time();
    return texts[3] + u'"' + QString::number(date.year()) + u'/' + two_digits(date.month()) + u'/' +
           two_digits(date.day()) + u"  " + QString::number(time.hour()) + u':' +
           two_digits(time.minute()) + u':' + two_digits(time.second()) + u'"' + texts[4];
}

namespace {
// The size of an offset in seconds, as the lines say it.
QString seconds_text(qint64 offset_us) {
    // The sign is dropped; callers say the direction in words.
    const qint64 size = offset_us < 0 ? -offset_us : offset_us;
    // A minute or more rounds to whole seconds, so 90,600,000 µs gives 91; below that, 12,345 µs
    // gives (12,345 + 500) / 1000 = 12 ms, shown as 0.012.
    if (size >= qint64(60) * 1000000)
        return QString::number((size + 500000) / 1000000);
    return QString::number(double((size + 500) / 1000) / 1000.0, 'f', 3);
}
} // namespace

QString clock_moved_text(qint64 offset_us) {
    // Within half a millisecond either way counts as no shift, since the rounding would show
    // 0.000.
    if (offset_us > -500 && offset_us < 500)
        return QStringLiteral("ずれはなかったよ。");
    // A positive offset means the clock was moved forward.
    return seconds_text(offset_us) +
           (offset_us > 0 ? QStringLiteral("秒進めたよ。") : QStringLiteral("秒戻したよ。"));
}

QString clock_question_text(const QString& server, qint64 offset_us) {
    return u"時刻サーバー「" + server + u"」の時刻は、この時計より" + seconds_text(offset_us) +
           (offset_us > 0 ? QStringLiteral("秒進んでいます。")
                          : QStringLiteral("秒遅れています。")) +
           u"\r\n時計を合わせますか？";
}

QString clock_left_alone_text() {
    return QStringLiteral("わかった、時計はそのままにしておくね。");
}

QString clock_not_believed_text() {
    return QStringLiteral(
        "サーバーの時刻、1年以上もずれてるよ…\r\n信じられないから、時計はそのままにしておくね。");
}

QString clock_not_permitted_text() {
    return QStringLiteral("時計を合わせる許可がもらえなかったみたい…");
}

QString clock_permission_help_text() {
    return QStringLiteral(
        "この時計を合わせる権限がないため、時刻を変更できませんでした。何も変更していません。\r\n"
        "説明書の「時刻合わせ」にある手順で権限を設定すると、合わせられるようになります。");
}

} // namespace qub
