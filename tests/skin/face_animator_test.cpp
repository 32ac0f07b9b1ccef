#include "skin/face_animator.h"
#include "skin/face_value.h"
#include "skin/random_source.h"
#include "tests/support/scripted_random.h"
#include "tests/support/stepping_time.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Records what the face shows, with the time it was shown: "5200 f1" or "0 face3".
class RecordingFace final : public qub::FaceView {
public:
    explicit RecordingFace(const qub::TimeSource& time) : time_(time) {}
    void show_face_picture(int number) override {
        log << QString::number(time_.now_ms()) + u" face" + QString::number(number);
    }
    void show_frame_file(const QString& path) override {
        log << QString::number(time_.now_ms()) + u' ' + path;
    }
    QStringList take() { return std::exchange(log, {}); }
    QStringList log;

private:
    const qub::TimeSource& time_;
};

qub::AnimeDirective sequence(int number, int frames, int interval, const char* pause) {
    qub::AnimeDirective anime{0, number, frames, interval, QString::fromUtf8(pause), {}};
    for (int f = 1; f <= frames; ++f) {
        const QString name = u's' + QString::number(number) + u'f' + QString::number(f);
        anime.frames.push_back({name, name, 0});
    }
    return anime;
}

struct FaceRig {
    qub::test::SteppingTime time;
    RecordingFace face{time};
    qub::test::ScriptedRandom random;
    qub::FaceAnimator animator{time, face, random};

    // The loader's part: "#start_anime" n, then the "#anime=" lines.
    void load(int start, std::initializer_list<qub::AnimeDirective> sequences) {
        animator.reset();
        animator.set_face_picture_count(5);
        animator.set_animation_sequence(start);
        for (const qub::AnimeDirective& s : sequences) {
            animator.define_sequence(s);
            animator.start();
        }
    }
};

class FaceAnimatorTest : public ::testing::Test, public FaceRig {};

TEST_F(FaceAnimatorTest, FramesThenPauseThenFramesAgain) {
    load(2, {sequence(2, 3, 200, "5")});
    time.advance(11200);
    // The start waits the pause of 5 ticks; frame 3 then stays 5 ticks and one interval.
    EXPECT_EQ(face.take(), (QStringList{"5200 s2f1", "5400 s2f2", "5600 s2f3", "10800 s2f1",
                                        "11000 s2f2", "11200 s2f3"}));
    EXPECT_TRUE(animator.pause_timer_running());
    EXPECT_FALSE(animator.frame_timer_enabled());
}

TEST(FaceAnimator, PauseRuleZeroAndRnd1LoopWithoutStop) {
    for (const char* rule : {"0", "rnd1"}) {
        FaceRig rig;
        rig.random.draws = {0.99, 0.99, 0.99, 0.99, 0.99};
        rig.load(1, {sequence(1, 2, 100, rule)});
        rig.time.advance(1500);
        EXPECT_EQ(rig.face.take(),
                  (QStringList{"1100 s1f1", "1200 s1f2", "1300 s1f1", "1400 s1f2", "1500 s1f1"}))
            << rule;
    }
}

TEST_F(FaceAnimatorTest, RandomPausesDrawTwiceAtLoadThenOnce) {
    random.draws = {0.95, 0.5}; // first pause: Int(0.5 × Int(0.95 × 10)) = 4
    load(3, {sequence(3, 1, 100, "rnd10")});
    EXPECT_EQ(animator.sequence_pause(3), 4);
    random.draws = {0.35}; // after the run: Int(0.35 × 10) = 3
    time.advance(4100);
    EXPECT_EQ(face.take(), QStringList{"4100 s3f1"});
    EXPECT_EQ(animator.sequence_pause(3), 3);
    random.draws = {0.0}; // then no pause at all
    time.advance(3100);
    EXPECT_EQ(face.take(), QStringList{"7200 s3f1"});
    time.advance(200);
    EXPECT_EQ(face.take(), (QStringList{"7300 s3f1", "7400 s3f1"}));
}

TEST_F(FaceAnimatorTest, StillFaceThenSwitchIfRunningThenRestart) {
    load(1, {sequence(1, 2, 100, "0"), sequence(2, 2, 300, "0")});
    time.advance(1100);
    face.take();
    animator.apply_face_value(u"3", qub::SwitchMode::Restart);
    EXPECT_EQ(face.take(), QStringList{"1100 face3"});
    EXPECT_FALSE(animator.frame_timer_enabled());
    EXPECT_FALSE(animator.pause_timer_running());

    // A touch with "a2" while the face is still: only the sequence and interval change.
    animator.apply_face_value(u"a2", qub::SwitchMode::IfRunning);
    EXPECT_EQ(animator.animation_sequence(), 2);
    EXPECT_EQ(animator.frame_interval(), 300);
    time.advance(60000);
    EXPECT_TRUE(face.take().isEmpty());

    // A play event with "4a" (restart mode): face 4 now, sequence 1 after the 16 s wait.
    animator.apply_face_value(u"4a", qub::SwitchMode::Restart);
    EXPECT_EQ(face.take(), QStringList{"61100 face4"});
    time.advance(16000 + 200);
    EXPECT_EQ(face.take(), (QStringList{"77200 s1f1", "77300 s1f2"}));
}

TEST_F(FaceAnimatorTest, SwitchIfRunningWaitsSixteenTicksWhateverTheAnimationWait) {
    load(1, {sequence(1, 1, 100, "0"), sequence(2, 1, 50, "2")});
    animator.set_animation_wait(3);
    time.advance(1000);
    animator.apply_face_value(u"a2", qub::SwitchMode::IfRunning);
    // Counter starts at pause − 16 = −14 and must reach 2: 16 ticks, then one interval.
    time.advance(16050);
    EXPECT_EQ(face.take(), QStringList{"17050 s2f1"});
}

TEST_F(FaceAnimatorTest, AnimationWaitZeroStartsAfterOnePauseTick) {
    load(1, {sequence(1, 1, 100, "0"), sequence(2, 1, 100, "7")});
    animator.set_animation_wait(0);
    animator.apply_face_value(u"a2", qub::SwitchMode::Restart);
    time.advance(1100);
    EXPECT_EQ(face.take(), QStringList{"1100 s2f1"});
}

TEST_F(FaceAnimatorTest, MinusOneLeavesFaceAndTimersAlone) {
    load(1, {sequence(1, 1, 100, "0")});
    time.advance(1000);
    animator.apply_face_value(u"-1", qub::SwitchMode::Restart);
    EXPECT_TRUE(animator.frame_timer_enabled());
    time.advance(100);
    EXPECT_EQ(face.take(), QStringList{"1100 s1f1"});
    animator.apply_face_value(u"", qub::SwitchMode::IfRunning); // empty is face 0
    EXPECT_EQ(face.take(), QStringList{"1100 face0"});
    EXPECT_FALSE(animator.frame_timer_enabled());
}

TEST_F(FaceAnimatorTest, BadInputsFromTheSkinDoNotBreakTheFace) {
    load(1, {sequence(1, 1, 100, "0"), sequence(4, 3, 100, "0")});
    // Face picture above the count and a sequence above 99: the face stays, nothing runs.
    animator.apply_face_value(u"9a150", qub::SwitchMode::Restart);
    time.advance(30000);
    EXPECT_TRUE(face.take().isEmpty());

    // Sequence 4 keeps its interval from the last skin but has no frames after a reset.
    load(1, {});
    animator.apply_face_value(u"a4", qub::SwitchMode::Restart);
    time.advance(17000);
    EXPECT_TRUE(face.take().isEmpty());
    EXPECT_FALSE(animator.frame_timer_enabled());
    EXPECT_LE(animator.frame_counter(), 1);
}

TEST(FaceValue, Forms) {
    const struct {
        const char16_t* value;
        std::optional<int> picture;
        std::optional<int> sequence;
    } cases[] = {
        {u"3", 3, {}},   {u"a2", {}, 2},   {u"3a2", 3, 2},   {u"3a", 3, 1},
        {u"", 0, {}},    {u"0", 0, {}},    {u"-1", {}, {}},  {u"-5", {}, {}},
        {u"2.5", 2, {}}, {u"&H3a1", 3, 1}, {u"1a2a3", 1, 2}, {u"A2", 0, {}},
    };
    for (const auto& c : cases) {
        const qub::FaceValue face = qub::parse_face_value(c.value);
        EXPECT_EQ(face.picture, c.picture) << QString::fromUtf16(c.value).toStdString();
        EXPECT_EQ(face.sequence, c.sequence) << QString::fromUtf16(c.value).toStdString();
    }
}

} // namespace

namespace {

// Beats come every 500 ms from 500 on; the play event's face and a touch each hold them off
// until their sequence has run through its frames once.
TEST_F(FaceAnimatorTest, BeatsWaitForAnEventOrTouchFaceToRunOut) {
    load(1, {sequence(1, 2, 100, "3"), sequence(7, 2, 50, "60")});
    animator.set_animation_wait(2);
    time.advance(100);
    face.take();
    animator.apply_face_value(u"a1", qub::SwitchMode::Restart); // play at 100
    const auto beats_until = [this](qint64 end) {
        while (time.now_ms() + 500 - time.now_ms() % 500 <= end) {
            time.advance(500 - time.now_ms() % 500);
            animator.apply_beat(u"a7");
        }
    };
    beats_until(2500);
    time.advance(500); // 3000: a touch
    animator.apply_face_value(u"2a1", qub::SwitchMode::IfRunning);
    beats_until(20500);
    time.advance(100);
    EXPECT_EQ(face.take(), (QStringList{// the play face's run, beats held off
                                        "2200 s1f1", "2300 s1f2",
                                        // beats
                                        "2500 s7f1", "2550 s7f2",
                                        // the touch at 3000: its picture, 16 s, its run
                                        "3000 face2", "19100 s1f1", "19200 s1f2",
                                        // beats again
                                        "19500 s7f1", "19550 s7f2", "20000 s7f1", "20050 s7f2",
                                        "20500 s7f1", "20550 s7f2"}));
}

TEST_F(FaceAnimatorTest, BeatsLeaveAStillFaceAlone) {
    load(1, {sequence(1, 2, 100, "0"), sequence(7, 2, 50, "60")});
    time.advance(1000);
    animator.apply_face_value(u"3", qub::SwitchMode::Restart); // stops on face picture 3
    time.advance(1000);
    face.take();
    animator.apply_beat(u"4a7");
    time.advance(1000);
    EXPECT_TRUE(face.take().isEmpty());
    EXPECT_FALSE(animator.frame_timer_enabled());
    EXPECT_FALSE(animator.pause_timer_running());
}

} // namespace
