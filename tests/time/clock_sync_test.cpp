#include "tests/support/chrony_server.h"
#include "tests/support/fake_system_clock.h"
#include "tests/support/plain_speech_port.h"
#include "tests/support/sntp_rig.h"
#include "tests/support/stepping_time.h"
#include "time/clock_sync.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using qub::test::wait_for;

class NoSpeechView final : public qub::SpeechView {
public:
    void show_speech(const QString&) override {}
};

// The clock synchronisation as the player runs it, with the speech writer on stepped time; what
// the character says is the player state's speech text.
class ClockSyncTest : public ::testing::Test {
protected:
    qub::PlayerState state;
    qub::test::SteppingTime time;
    NoSpeechView view;
    qub::test::PlainSpeechPort speech_port;
    qub::SpeechWriter speech{state.speech, state.skin, time, view, speech_port};
    qub::test::FakeSystemClock clock;
    qub::SntpClient sntp{time, clock};
    qub::ClockSync sync{sntp, speech, state.skin.adjust_texts};
};

TEST_F(ClockSyncTest, AnnouncesThenSaysTheNewLocalTimeAndRefusesASecondStartMeanwhile) {
    qub::test::ChronyServer server;
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    state.skin.adjust_texts = {"「", "」に聞くね", "だめだった", "時計を", "にしたよ"};
    const QString box = "127.0.0.1:" + QString::number(server.port());
    sync.announce_and_start(box);
    EXPECT_EQ(state.speech.text, "「" + box + "」に聞くね");
    EXPECT_EQ(state.speech.position, 1);
    EXPECT_EQ(sntp.server(), "127.0.0.1");
    EXPECT_EQ(sntp.port(), server.port());
    EXPECT_TRUE(sntp.sets_clock());

    sync.announce_and_start(box); // the first request is still open
    EXPECT_EQ(state.speech.text, "だめだった");

    ASSERT_TRUE(wait_for([&] { return !clock.sets.empty() && !sntp.is_open(); }));
    const QDateTime local = QDateTime::fromSecsSinceEpoch(clock.sets.front()).toLocalTime();
    EXPECT_EQ(state.speech.text, "時計を\"" + local.toString("yyyy/MM/dd  H:mm:ss") + "\"にしたよ");
    EXPECT_EQ(clock.sets.size(), 1u);
}

TEST_F(ClockSyncTest, WithoutAdjustTextsTheServerIsSaidBareAndAFailureIsMiss) {
    qub::test::ScriptedServer silent;
    const QString box = "127.0.0.1:" + QString::number(silent.port());
    sync.announce_and_start(box);
    EXPECT_EQ(state.speech.text, box);
    ASSERT_TRUE(silent.take_request());
    time.advance(qub::SntpClient::kTimeoutMs);
    EXPECT_EQ(state.speech.text, "miss.");
    EXPECT_TRUE(clock.sets.empty());
}

} // namespace
