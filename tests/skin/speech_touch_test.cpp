/*
 * Tests SpeechWriter, which writes a text into a SpeechView one character per kStepMs step of
 * SteppingTime, and TouchAreas, which picks a line of a clicked area through a RandomSource, shows
 * its face through FaceAnimator and speaks it through the writer. Character wires the real writer
 * and animator to recording views, to a ScriptedSpeechPort for the instant option and scratch
 * deletion, and to ScriptedRandom draws. TouchRig adds TouchAreas on top, with nine face pictures
 * and instant speech, so each click's line is logged whole.
 */
#include "skin/face_animator.h"
#include "skin/random_source.h"
#include "skin/speech_writer.h"
#include "skin/touch_areas.h"
#include "tests/support/scripted_random.h"
#include "tests/support/stepping_time.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

class RecordingSpeech final : public qub::SpeechView {
public:
    void show_speech(const QString& shown) override { log << shown; }
    // Returns what was shown so far and empties the log, so each check sees only its own output.
    QStringList take() { return std::exchange(log, {}); }
    QStringList log;
};

class RecordingFace final : public qub::FaceView {
public:
    void show_face_picture(int number) override { pictures.push_back(number); }
    void show_frame_file(const QString&) override {}
    std::vector<int> pictures;
};

// The writer's option as a test sets it, and the scratch copy it is told to delete.
class ScriptedSpeechPort final : public qub::SpeechPort {
public:
    bool instant() const override { return instant_on; }
    void delete_scratch() override {
        if (!scratch.isEmpty())
            QFile::remove(scratch);
    }
    bool instant_on = false;
    QString scratch;
};

struct Character {
    qub::PlayerState state;
    qub::test::SteppingTime time;
    RecordingSpeech speech_area;
    RecordingFace image1;
    qub::test::ScriptedRandom scripted;
    ScriptedSpeechPort host;
    // Refers to host.instant_on, so a test can switch the writer's option directly.
    bool& instant = host.instant_on;
    // face and writer are declared after the members they take, so those members are already built
    // when these two are.
    qub::FaceAnimator face{time, image1, scripted};
    qub::SpeechWriter writer{state.speech, state.skin, time, speech_area, host};
};

constexpr int kStep = qub::SpeechWriter::kStepMs;

// Each step shows the text so far: three shows for three characters. Then busy clears and position
// holds the count written, and later steps add nothing.
TEST(SpeechWriter, WritesOneCharacterPerStepThenStops) {
    Character c;
    c.writer.speak(QStringLiteral("あいう"));
    EXPECT_TRUE(c.state.speech.busy);
    c.time.advance(10 * kStep);
    EXPECT_EQ(c.speech_area.take(), (QStringList{"あ", "あい", "あいう"}));
    EXPECT_FALSE(c.state.speech.busy);
    EXPECT_EQ(c.state.speech.position, 3);
}

// With instant on, the whole text is shown in one call. An empty text shows an empty string once
// and ends at once, even with instant off.
TEST(SpeechWriter, InstantOptionAndEmptyTextEndAtOnce) {
    Character c;
    c.instant = true;
    c.writer.speak(QStringLiteral("line one\r\nline two"));
    EXPECT_EQ(c.speech_area.take(), QStringList{"line one\r\nline two"});
    EXPECT_FALSE(c.state.speech.busy);
    c.instant = false;
    c.writer.speak(QString());
    EXPECT_EQ(c.speech_area.take(), QStringList{""});
    EXPECT_FALSE(c.state.speech.busy);
    c.time.advance(10 * kStep);
    EXPECT_TRUE(c.speech_area.log.isEmpty());
}

TEST(SpeechWriter, NewSpeechRestartsTheOneWriterFromItsFirstCharacter) {
    Character c;
    c.writer.speak(QStringLiteral("abcdef"));
    c.time.advance(kStep); // "a", "ab"
    c.writer.speak(QStringLiteral("xyz"));
    c.time.advance(kStep / 2);
    c.writer.speak(QStringLiteral("XYZ")); // from elsewhere, before the next step
    c.time.advance(10 * kStep);
    // One step per interval: the new text starts at the writer's next step, never twice.
    EXPECT_EQ(c.speech_area.take(), (QStringList{"a", "ab", "X", "XY", "XYZ"}));
}

// write_line starts the writer on state.speech.text. 'song.mp3' has eight characters, so eight
// shows in all prove the second call added no second writer.
TEST(SpeechWriter, StartUpRunsTheWriterOnTheTextAlreadySet) {
    Character c;
    c.state.speech.text = QStringLiteral("song.mp3");
    c.writer.write_line();
    c.writer.write_line(); // a second start while it runs does nothing
    c.time.advance(20 * kStep);
    EXPECT_EQ(c.speech_area.log.size(), 8);
    EXPECT_EQ(c.speech_area.log.back(), QStringLiteral("song.mp3"));
}

// While the error event text is spoken the scratch file stays. Speaking any other text calls
// delete_scratch before returning, and a later speech with the file already gone still writes
// normally.
TEST(SpeechWriter, ScratchCopyStaysWhileTheErrorLineIsSaid) {
    QTemporaryDir dir;
    const QString temp_dat = dir.filePath(QStringLiteral("temp.dat"));
    qub::PlayerState state;
    state.skin.event_texts[qub::kEventError] = QStringLiteral("読めないよ");
    qub::test::SteppingTime time;
    RecordingSpeech speech_area;
    ScriptedSpeechPort host;
    host.scratch = temp_dat;
    qub::SpeechWriter writer{state.speech, state.skin, time, speech_area, host};
    const auto make_scratch = [&] {
        QFile file(temp_dat);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    make_scratch();
    writer.speak(state.skin.event_texts[qub::kEventError]);
    time.advance(10 * kStep);
    EXPECT_TRUE(QFile::exists(temp_dat));
    writer.speak(QStringLiteral("\"title\" 再生"));
    EXPECT_FALSE(QFile::exists(temp_dat));
    writer.speak(QStringLiteral("again")); // a missing file is no error
    time.advance(10 * kStep);
    EXPECT_EQ(speech_area.log.back(), QStringLiteral("again"));
}

// An area per kind, each with lines 01 to n whose faces show picture n and whose text is "n".
qub::TouchDirective areas(std::initializer_list<std::pair<int, int>> kinds_and_counts) {
    qub::TouchDirective touch;
    int left = 0;
    for (const auto& [kind, count] : kinds_and_counts) {
        // Areas sit side by side, ten pixels wide. Each line's face field names the picture with
        // its own number.
        qub::TouchArea area{QRect(left, 0, 10, 10), kind, count, {}};
        for (int n = 1; n <= count; ++n)
            area.lines.push_back({0, n, QString::number(n), QString::number(n)});
        touch.areas.push_back(area);
        left += 10;
    }
    return touch;
}

struct TouchRig : Character {
    // The Character base is built first, so face and writer already exist when touch is given
    // them.
    explicit TouchRig(qub::RandomSource& random) : touch(random, face, writer) {
        face.set_face_picture_count(9);
        instant = true;
    }
    int left_click(int area) {
        // A click counts only after a left-button mouse_down. last_choice reports the line picked,
        // or 0 when none was.
        touch.mouse_down(qub::TouchAreas::kLeftButton);
        touch.click(area);
        return touch.last_choice();
    }
    qub::TouchAreas touch;
};

// With four lines, 1000 clicks on real random draws never repeat the previous pick, and all four
// lines appear.
TEST(TouchAreas, FourLinesNeverRepeatThePreviousPick) {
    TouchRig rig(qub::system_random());
    rig.touch.set_areas(areas({{0, 4}}));
    std::set<int> seen;
    int previous = 0;
    for (int i = 0; i < 1000; ++i) {
        const int pick = rig.left_click(1);
        ASSERT_NE(pick, previous) << "click " << i;
        ASSERT_GE(pick, 1);
        ASSERT_LE(pick, 4);
        seen.insert(pick);
        previous = pick;
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(TouchAreas, FewLinesMayRepeatExceptThreeOnADoubleClickArea) {
    qub::test::ScriptedRandom random;
    TouchRig rig(random);
    rig.touch.set_areas(areas({{0, 3}, {1, 3}}));
    random.draws = {0.1, 0.1};
    EXPECT_EQ(rig.left_click(1), 1);
    EXPECT_EQ(rig.left_click(1), 1);
    random.draws = {0.1, 0.5};
    rig.touch.mouse_down(qub::TouchAreas::kLeftButton);
    rig.touch.double_click(2); // 0.1 repeats the previous pick 1 and is drawn again
    EXPECT_EQ(rig.touch.last_choice(), 2);
    random.draws = {0.5, 0.5, 0.9};
    rig.touch.double_click(2);
    EXPECT_EQ(rig.touch.last_choice(), 3);
}

TEST(TouchAreas, OnlyTheLeftButtonAndTheAreasOwnClickKindCount) {
    qub::test::ScriptedRandom random;
    TouchRig rig(random);
    rig.touch.set_areas(areas({{0, 2}, {1, 2}}));
    // None of the calls below picks a line: a button other than the left one, the wrong click kind
    // for each area, and an area number that does not exist.
    rig.touch.mouse_down(2); // right button
    rig.touch.click(1);
    rig.touch.mouse_down(qub::TouchAreas::kLeftButton);
    rig.touch.double_click(1); // single-click area
    rig.touch.click(2);        // double-click area
    rig.touch.click(3);        // no such area
    EXPECT_EQ(rig.touch.last_choice(), 0);
    EXPECT_TRUE(rig.speech_area.log.isEmpty());
}

TEST(TouchAreas, TouchChangesTheFaceAndSaysTheLine) {
    qub::test::ScriptedRandom random;
    TouchRig rig(random);
    qub::TouchDirective touch = areas({{0, 2}});
    touch.areas[0].lines[1].text = QStringLiteral("また\r\nね");
    rig.touch.set_areas(touch);
    random.draws = {0.7};
    rig.left_click(1);
    EXPECT_EQ(rig.image1.pictures, std::vector<int>{2});
    EXPECT_EQ(rig.speech_area.log, QStringList{"また\r\nね"});

    // The previous choice is shared by all areas.
    rig.touch.set_areas(areas({{0, 4}, {0, 4}}));
    // After area 1 picks 1 with 0.1, area 2 redraws that same 0.1, and 0.6 picks 3 of four.
    random.draws = {0.1, 0.1, 0.6};
    EXPECT_EQ(rig.left_click(1), 1);
    EXPECT_EQ(rig.left_click(2), 3); // 0.1 would repeat the pick made on area 1
}

TEST(TouchAreas, AnAreaWithoutLinesSaysLineOneOfAnEarlierSkin) {
    qub::test::ScriptedRandom random;
    TouchRig rig(random);
    rig.touch.set_areas(areas({{0, 1}, {0, 0}}));
    rig.touch.clear();
    EXPECT_EQ(rig.touch.count(), 0);
    rig.touch.set_areas(areas({{0, 0}, {0, 0}}));
    EXPECT_EQ(rig.left_click(1), 1);
    EXPECT_EQ(rig.speech_area.take(), QStringList{"1"});
    EXPECT_EQ(rig.left_click(2), 1); // never stored: nothing said, the face empties
    EXPECT_EQ(rig.speech_area.take(), QStringList{""});
    // The first click shows face 1. The second shows picture 0 because area 2 never had a line.
    EXPECT_EQ(rig.image1.pictures, (std::vector<int>{1, 0}));
}

TEST(TouchAreas, ClickGoesToTheLastCreatedAreaUnderThePoint) {
    qub::test::ScriptedRandom random;
    TouchRig rig(random);
    qub::TouchDirective touch = areas({{0, 1}, {0, 1}});
    touch.areas[1].rect = QRect(5, 5, 10, 10);
    rig.touch.set_areas(touch);
    // Area numbers start at 1. At (6, 6) the two areas overlap and the later one wins, while a
    // point outside every area gives 0.
    EXPECT_EQ(rig.touch.area_at({2, 2}), 1);
    EXPECT_EQ(rig.touch.area_at({6, 6}), 2);
    EXPECT_EQ(rig.touch.area_at({30, 30}), 0);
}

} // namespace
