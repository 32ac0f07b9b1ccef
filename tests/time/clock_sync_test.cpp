/*
 * Tests ClockSync, which announces a server through the speech writer, queries it with the SNTP
 * client and moves a fake system clock by the measured offset. When the offset is large it asks
 * the user first through the recorded boxes. The fixture's members are built in declaration order,
 * each after the ones it uses. The tests run against a real chronyd, a scripted server answering
 * with a chosen offset and a silent server, and one table checks the wording of how far the clock
 * moved.
 */
#include "tests/support/chrony_server.h"
#include "tests/support/fake_system_clock.h"
#include "tests/support/plain_speech_port.h"
#include "tests/support/sntp_rig.h"
#include "tests/support/stepping_time.h"
#include "tests/support/system_fixture.h"
#include "time/clock_speech.h"
#include "time/clock_sync.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using qub::ClockSetting;
using qub::ClockSync;
using qub::test::wait_for;

class NoSpeechView final : public qub::SpeechView {
public:
    // The view discards what is shown, so the tests read state.speech.text instead.
    void show_speech(const QString&) override {}
};

// The clock synchronisation as the player runs it, with the speech writer on stepped time; what
// the character says is the player state's speech text, and message boxes are recorded.
class ClockSyncTest : public ::testing::Test {
protected:
    qub::PlayerState state;
    qub::test::SteppingTime time;
    NoSpeechView view;
    qub::test::PlainSpeechPort speech_port;
    qub::SpeechWriter speech{state.speech, state.skin, time, view, speech_port};
    qub::test::FakeSystemClock clock;
    qub::SntpClient sntp{time, clock};
    qub::test::MessageRecorder boxes;
    // Tests assign the skin's adjust texts after this is built, and the sync still uses the new
    // texts.
    ClockSync sync{sntp, speech, state.skin.adjust_texts, boxes};
};

// Against chronyd, which serves this computer's clock (the fake reads it too): the clock is
// moved by the measured offset, which is within 10 ms of nothing at all on loopback.
TEST_F(ClockSyncTest, AnnouncesSetsByTheMeasuredOffsetAndSaysHowFar) {
    qub::test::ChronyServer server;
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    state.skin.adjust_texts = {"「", "」に聞くね", "だめだった", "時計を", "にしたよ"};
    const QString box = "127.0.0.1:" + QString::number(server.port());
    sync.announce_and_start(box);
    EXPECT_EQ(state.speech.text, "「" + box + "」に聞くね");
    EXPECT_EQ(sntp.server(), "127.0.0.1");
    EXPECT_EQ(sntp.port(), server.port());

    // A second request while the first is open gives only the failure line. The first request
    // still completes and moves the clock once.
    sync.announce_and_start(box); // the first request is still open
    EXPECT_EQ(state.speech.text, "だめだった");

    ASSERT_TRUE(wait_for([&] { return !clock.moves.empty(); }));
    ASSERT_EQ(clock.moves.size(), 1u);
    // Moves are in microseconds, so 10000 is the 10 ms bound.
    EXPECT_LE(std::abs(clock.moves[0]), 10000) << clock.moves[0] << " us";
    EXPECT_TRUE(state.speech.text.startsWith("時計を\"")) << state.speech.text.toStdString();
    // The success line is followed by "\r\n" and then the text saying how far the clock moved.
    EXPECT_TRUE(state.speech.text.contains("\"にしたよ\r\n"));
    EXPECT_TRUE(state.speech.text.endsWith(qub::clock_moved_text(clock.moves[0])));
    EXPECT_TRUE(boxes.shown.empty()) << "a small offset needs no question";
}

// A server that answers what the test says, far from this computer's clock.
class ClockSyncAgainstAForger : public ClockSyncTest {
protected:
    // Asks the forger, which answers with its clock `ahead_us` ahead of ours.
    void ask(qint64 ahead_us) {
        // Clearing here lets one test ask twice and check each round on its own.
        clock.moves.clear();
        boxes.shown.clear();
        sync.announce_and_start(box);
        ASSERT_TRUE(forger.take_request());
        const qint64 t1 = qub::ntp_to_unix_us(forger.request_transmit());
        // The receive and transmit stamps are both set to t1 + ahead_us. With t4 close to t1, the
        // offset ((t2 − t1) + (t3 − t4)) / 2 comes to about ahead_us.
        const qub::NtpTimestamp then = qub::ntp_from_unix_us(t1 + ahead_us);
        forger.send(forger.reply(then, then));
        ASSERT_TRUE(wait_for([&] { return !sntp.is_open(); }));
    }

    qub::test::ScriptedServer forger;
    // Initialised after forger, which is declared first, so the port it reads is already set.
    const QString box = "127.0.0.1:" + QString::number(forger.port());
};

TEST_F(ClockSyncAgainstAForger, AYearAheadIsNotBelievedAndNothingIsSet) {
    // 366 days in microseconds is 31,622,400,000,000. The qint64 cast keeps the product from
    // overflowing int.
    ask(qint64(366) * 86400 * 1000000);
    EXPECT_TRUE(clock.moves.empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(state.speech.text, qub::clock_not_believed_text());
}

TEST_F(ClockSyncAgainstAForger, MoreThanAnHourIsSetOnlyAfterTheUsersYes) {
    const qint64 two_hours = qint64(7200) * 1000000;
    boxes.answer = qub::kAnswerNo;
    // Two hours ahead, with the answer No: a question is asked and the clock stays as it is.
    ask(two_hours);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const auto& asked = boxes.shown[0];
    EXPECT_EQ(asked.style, 36);
    EXPECT_EQ(asked.title, "時刻合わせ");
    EXPECT_TRUE(asked.text.contains("「" + box + "」")) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("7200秒進んでいます")) << asked.text.toStdString();
    EXPECT_TRUE(clock.moves.empty());
    EXPECT_EQ(state.speech.text, qub::clock_left_alone_text());

    boxes.answer = qub::kAnswerYes;
    ask(-two_hours);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("7200秒遅れています"));
    ASSERT_EQ(clock.moves.size(), 1u);
    // The clock goes back by the forged two hours, allowing 0.1 s for the round trip.
    EXPECT_NEAR(double(clock.moves[0]), double(-two_hours), 100000.0);
    EXPECT_TRUE(state.speech.text.endsWith("7200秒戻したよ。")) << state.speech.text.toStdString();
}

TEST_F(ClockSyncAgainstAForger, ARefusalForWantOfTheRightSaysHowToGrantIt) {
    clock.outcome = ClockSetting::NotPermitted;
    // 2.5 s needs no question. The move is attempted and recorded, but the fake reports it as
    // refused.
    ask(2500000);
    ASSERT_EQ(clock.moves.size(), 1u);
    EXPECT_EQ(state.speech.text, qub::clock_not_permitted_text());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, qub::clock_permission_help_text());
    EXPECT_EQ(boxes.shown[0].style, 48);

    clock.outcome = ClockSetting::Failed; // any other failure is the skin's failure line
    state.skin.adjust_texts[2] = "だめだった";
    ask(2500000);
    EXPECT_EQ(state.speech.text, "だめだった");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ClockSyncTest, WithoutAdjustTextsTheServerIsSaidBareAndAFailureIsMiss) {
    qub::test::ScriptedServer silent;
    const QString box = "127.0.0.1:" + QString::number(silent.port());
    sync.announce_and_start(box);
    EXPECT_EQ(state.speech.text, box);
    ASSERT_TRUE(silent.take_request());
    // Stepped time reaching the client's timeout ends the request. With empty adjust texts the
    // failure line is "miss.".
    time.advance(qub::SntpClient::kTimeoutMs);
    EXPECT_EQ(state.speech.text, "miss.");
    EXPECT_TRUE(clock.moves.empty());
}

TEST_F(ClockSyncTest, AServerThatIsNoHostOrPortIsNotAsked) {
    // An out-of-range port, an unclosed bracket and an empty host are each rejected before any
    // request is opened.
    for (const char* typed : {"host:99999", "[::1", ":123"}) {
        sync.announce_and_start(typed);
        EXPECT_EQ(state.speech.text, "miss.") << typed;
        EXPECT_FALSE(sntp.is_open()) << typed;
    }
}

TEST(ClockSpeech, HowFarTheClockMovedInHerWords) {
    const struct {
        qint64 offset_us;
        const char* said;
    } cases[] = {
        {12345, "0.012秒進めたよ。"},     {-2500000, "2.500秒戻したよ。"},
        {59999499, "59.999秒進めたよ。"}, {-3600400000, "3600秒戻したよ。"},
        {499, "ずれはなかったよ。"},      {-499, "ずれはなかったよ。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qub::clock_moved_text(c.offset_us), QString::fromUtf8(c.said)) << c.offset_us;
}

} // namespace
