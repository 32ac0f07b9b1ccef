// What the GStreamer media device sounds like, recorded from a null sink of the test's own.
#include "tests/playback/media_clips.h"
#include "tests/playback/player_fixture.h"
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

} // namespace
} // namespace qub::test
