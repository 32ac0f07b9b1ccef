// The clock words as the menus and the tray post them: through the mailbox on a stepped clock,
// with the wall clock and the time server box given by the test.
#include "common/command_mailbox.h"
#include "common/dispatcher.h"
#include "skin/face_animator.h"
#include "tests/support/fake_system_clock.h"
#include "tests/support/plain_speech_port.h"
#include "tests/support/scripted_random.h"
#include "tests/support/stepping_time.h"
#include "tests/support/system_fixture.h"
#include "time/clock_commands.h"
#include "time/clock_sync.h"
#include "time/sntp_client.h"

#include <gtest/gtest.h>

namespace {

class NoSpeechView final : public qub::SpeechView {
public:
    void show_speech(const QString&) override {}
};

class NoFaceView final : public qub::FaceView {
public:
    void show_face_picture(int) override {}
    void show_frame_file(const QString&) override {}
};

class GivenClock final : public qub::ClockWordsPort {
public:
    QDateTime now() const override { return at; }
    QDateTime at;
};

// Members are declared in the order their brace initializers need them, since each later one takes
// earlier members by reference; moving one above what it uses would hand a constructor an object
// not yet built.
struct ClockWords : ::testing::Test {
    qub::PlayerState state;
    qub::test::SteppingTime time;
    NoSpeechView view;
    qub::test::PlainSpeechPort speech_port;
    qub::SpeechWriter speech{state.speech, state.skin, time, view, speech_port};
    NoFaceView face_view;
    qub::test::ScriptedRandom random;
    qub::FaceAnimator face{time, face_view, random};
    qub::test::FakeSystemClock clock;
    qub::SntpClient sntp{time, clock};
    qub::test::MessageRecorder boxes;
    qub::ClockSync sync{sntp, speech, state.skin.adjust_texts, boxes};
    GivenClock host;
    // The mailbox runs on the stepped time, so a posted word waits until the test advances it
    // rather than running on the spot.
    qub::CommandMailbox mailbox{time};
    qub::Dispatcher dispatcher{mailbox};

    ClockWords() {
        qub::register_clock_commands(dispatcher, state.options, state.skin, face, speech, sync,
                                     host);
        // The time and date pairs are put either side of the clock text with a space each way, as
        // in "今は 21:05 だよ", while the adjust pair wraps the server name with no spaces.
        state.skin.time_texts = {QStringLiteral("今は"), QStringLiteral("だよ")};
        state.skin.date_texts = {QStringLiteral("今日は"), QStringLiteral("です")};
        state.skin.adjust_texts = {QStringLiteral("「"), QStringLiteral("」に聞くね")};
        // A Sunday evening at 21:05:30: the 24-hour case says 21:05, the twelve-hour case PM 9:05,
        // and the seconds are never spoken.
        host.at = QDateTime(QDate(2026, 12, 13), QTime(21, 5, 30));
    }

    // What the character says once the posted word has run.
    QString say(const QString& word) {
        // Compared after the post to prove the word was queued, then one step of stepped time lets
        // the mailbox run it.
        const QString before = state.speech.text;
        mailbox.post(word);
        EXPECT_EQ(state.speech.text, before) << "nothing is said inside the post";
        time.advance(1);
        return state.speech.text;
    }
};

TEST_F(ClockWords, TimeAndDateComeFromTheWallClockInTheOptionsStyle) {
    struct Case {
        const char* word;
        bool twelve_hour;
        bool japanese_weekdays;
        QString said;
    };
    const Case cases[] = {
        {"2", false, false, QStringLiteral("今は 21:05 だよ")},
        {"2", true, false, QStringLiteral("今は PM 9:05 だよ")},
        {"3", false, false, QStringLiteral("今日は 2026/12/13(Sun) です")},
        {"3", false, true, QStringLiteral("今日は 2026/12/13(日) です")},
    };
    // The options live in the one fixture across all cases, so every case sets both flags rather
    // than relying on the previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        state.options.twelve_hour_clock = c.twelve_hour;
        state.options.japanese_weekdays = c.japanese_weekdays;
        EXPECT_EQ(say(QString::fromLatin1(c.word)), c.said);
    }
}

TEST_F(ClockWords, TheSyncWordNamesTheServerOfTheOptions) {
    state.options.time_server = QStringLiteral("127.0.0.1:9");
    EXPECT_EQ(say(QStringLiteral("128")), QStringLiteral("「127.0.0.1:9」に聞くね"));
    // The port after the colon reached the client, so the word handed the option's server text on
    // to the client before starting.
    EXPECT_EQ(sntp.port(), 9);
    // Ends the request the word opened, so the next "128" can start one of its own instead of
    // being refused while this one is open.
    sntp.close();
    state.options.time_server.clear(); // none chosen: the list's first
    EXPECT_EQ(say(QStringLiteral("128")), QStringLiteral("「pool.ntp.org」に聞くね"));
    sntp.close();
}

} // namespace
