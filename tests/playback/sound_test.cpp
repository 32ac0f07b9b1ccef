// What the GStreamer media device sounds like, recorded from a null sink of the test's own.
#include "tests/playback/player_fixture.h"
#include "tests/support/media_clips.h"
#include "tests/support/sound_recorder.h"

#include <gtest/gtest.h>
#include <iostream>

namespace qub::test {
namespace {

// The first stretch of sound that begins at or after from_ms.
std::optional<SoundRecorder::Stretch> sound_after(const SoundRecorder& recorder, qint64 from_ms) {
    for (const SoundRecorder::Stretch& s : recorder.sounds()) {
        if (s.start_ms >= from_ms)
            return s;
    }
    return std::nullopt;
}

// An item that sat loaded for a while sounds as soon as it is played.
TEST(Sound, PlayAfterTheItemSatLoadedSoundsAtOnce) {
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.problem().isEmpty()) << recorder.problem().toStdString();
    Player player;
    ASSERT_TRUE(
        player.ops.media_load(MediaClips::get().clip(QStringLiteral("tone.wav")).path, false));
    run_until([] { return false; }, 10000); // loaded, not played, for 10 s
    EXPECT_TRUE(recorder.sounds().empty());
    const qint64 pressed = recorder.recorded_ms();
    ASSERT_EQ(player.ops.media_play(), 0);
    ASSERT_TRUE(run_until([&] { return sound_after(recorder, pressed).has_value(); }, 20000));
    const qint64 delay = sound_after(recorder, pressed)->start_ms - pressed;
    std::cout << "first sound " << delay << " ms after play\n";
    EXPECT_LT(delay, 300);
}

// How much sound the recording holds from from_ms on.
qint64 sound_length_after(const SoundRecorder& recorder, qint64 from_ms) {
    qint64 total = 0;
    for (const SoundRecorder::Stretch& s : recorder.sounds()) {
        if (s.start_ms >= from_ms)
            total += s.length_ms();
    }
    return total;
}

// A play that follows a seek goes on from the seek's target at once, and sounds through to the
// end; rewound at the end, the item sounds whole again (as a one-track repeat does it).
TEST(Sound, PlayAfterASeekSoundsFromItsTargetToTheEnd) {
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.problem().isEmpty()) << recorder.problem().toStdString();
    Player player;
    ASSERT_TRUE(
        player.ops.media_load(MediaClips::get().clip(QStringLiteral("tone.wav")).path, false));
    const qint64 length = player.state.playback.track_length;
    ASSERT_EQ(player.ops.media_play(), 0);
    ASSERT_TRUE(run_until([&] { return player.ops.media_position() > 200; }, 20000));
    ASSERT_EQ(player.ops.media_stop(), 0);
    run_until([] { return false; }, 500); // the sound of this play reaches the recording

    const struct {
        const char* what;
        qint64 target;
    } rounds[] = {{"a seek ahead", 700}, {"a rewind after the end", 0}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.what);
        ASSERT_EQ(player.ops.media_seek(round.target), 0);
        const qint64 pressed = recorder.recorded_ms();
        ASSERT_EQ(player.ops.media_play(), 0);
        ASSERT_TRUE(run_until([&] { return player.ops.media_position() == length; }, 20000));
        run_until([] { return false; }, 500); // the last sound reaches the recording
        const auto first = sound_after(recorder, pressed);
        ASSERT_TRUE(first.has_value());
        EXPECT_LT(first->start_ms - pressed, 300);
        EXPECT_NEAR(double(sound_length_after(recorder, pressed)), double(length - round.target),
                    200.0);
    }
}

} // namespace
} // namespace qub::test
