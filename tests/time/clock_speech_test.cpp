/*
 * Tests the text builders of the clock speech. Time and date lines are wrapped in a skin's two
 * texts, and the time-adjust lines are built from five skin texts, with fallbacks when those texts
 * are empty.
 */
#include "time/clock_speech.h"

#include <gtest/gtest.h>

namespace {

// In 12-hour mode hour 12 reads as PM 0 and hour 0 as AM 0. In both modes the hour is not
// zero-padded but the minute is.
TEST(ClockSpeech, TimeReadsIn24Or12HoursWithAPaddedMinute) {
    const std::array<QString, 2> texts = {"今は", "だよ。"};
    const struct {
        QTime time;
        bool twelve_hour;
        const char* said;
    } cases[] = {
        {QTime(12, 5), true, "今は PM 0:05 だよ。"},  {QTime(0, 5), true, "今は AM 0:05 だよ。"},
        {QTime(12, 30), true, "今は PM 0:30 だよ。"}, {QTime(23, 59), true, "今は PM 11:59 だよ。"},
        {QTime(7, 3), false, "今は 7:03 だよ。"},     {QTime(0, 0), false, "今は 0:00 だよ。"},
        {QTime(19, 45), false, "今は 19:45 だよ。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qub::time_announcement(c.time, c.twelve_hour, texts), QString::fromUtf8(c.said))
            << c.said;
    // With empty texts the separating spaces still appear around the time.
    EXPECT_EQ(qub::time_announcement(QTime(9, 1), false, {}), QStringLiteral(" 9:01 "));
}

// False gives the English day abbreviation, true the Japanese day name.
TEST(ClockSpeech, DateCarriesTheDayNameInTheChosenLanguage) {
    const std::array<QString, 2> texts = {"今日は", "だね。"};
    EXPECT_EQ(qub::date_announcement(QDate(2005, 1, 2), false, texts),
              QStringLiteral("今日は 2005/01/02(Sun) だね。"));
    EXPECT_EQ(qub::date_announcement(QDate(2005, 1, 2), true, texts),
              QStringLiteral("今日は 2005/01/02(日) だね。"));
    EXPECT_EQ(qub::date_announcement(QDate(2026, 12, 12), true, texts),
              QStringLiteral("今日は 2026/12/12(土) だね。"));
    EXPECT_EQ(qub::date_announcement(QDate(2026, 12, 7), false, texts),
              QStringLiteral("今日は 2026/12/07(Mon) だね。"));
}

TEST(ClockSpeech, AdjustLinesFromTheSkinTexts) {
    const std::array<QString, 5> texts = {"サーバー「", "」に聞くね", "だめ…", "時計を",
                                          "にしたよ"};
    // All-empty texts select the fallbacks: the bare server, "miss.", and the quoted date and time
    // alone.
    const std::array<QString, 5> none{};
    const QDateTime morning(QDate(2005, 1, 2), QTime(7, 3, 9));
    const QDateTime evening(QDate(2026, 12, 13), QTime(23, 0, 0));
    EXPECT_EQ(qub::adjust_start_text("pool.ntp.org", texts),
              QStringLiteral("サーバー「pool.ntp.org」に聞くね"));
    EXPECT_EQ(qub::adjust_start_text("pool.ntp.org", none), QStringLiteral("pool.ntp.org"));
    EXPECT_EQ(qub::adjust_failure_text(texts), QStringLiteral("だめ…"));
    EXPECT_EQ(qub::adjust_failure_text(none), QStringLiteral("miss."));
    // Two spaces separate the date from the time whether the hour has one digit or two.
    EXPECT_EQ(qub::adjust_success_text(morning, texts),
              QStringLiteral("時計を\"2005/01/02  7:03:09\"にしたよ"));
    EXPECT_EQ(qub::adjust_success_text(evening, none), QStringLiteral("\"2026/12/13  23:00:00\""));
}

} // namespace
