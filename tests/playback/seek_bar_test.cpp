// The seek bar, the knob and winding, on a scripted engine with stepped time.
#include "common/numbers.h"
#include "tests/support/navigation_rig.h"

#include <cmath>

namespace qub::test {
namespace {

using namespace Qt::StringLiterals;
using WindButton = SeekBarView::WindButton;

class SeekBarTest : public NavigationRig {
protected:
    // Milliseconds per pixel on the bar of the view.
    double units() const {
        // The scale width for the current track length, bar and knob, divided by the bar's pixels,
        // gives ms per pixel. Pixel x then stands for x * units() ms, which the tests below use to
        // predict knob places and seek targets.
        return seek_bar_scale_width(player.state.playback.track_length, seek_view.bar,
                                    seek_view.knob) /
               seek_view.bar;
    }
    // Only presses; each test releases the button itself, since the release is what ends winding.
    void press_and_hold(WindButton button) {
        if (button == WindButton::Rewind)
            seek.rewind_press(Qt::LeftButton);
        else
            seek.fast_forward_press(Qt::LeftButton);
    }
};

TEST_F(SeekBarTest, KnobStaysOnTheBarForEveryTrackLength) {
    struct Bar {
        int bar;
        int knob;
    };
    // The default skin's, the sample skin's, and a knob wide for its bar.
    const Bar bars[] = {{192, 16}, {214, 12}, {100, 40}};
    // Lengths run from 1 s to 3 hours to check the scale at both extremes.
    const qint64 lengths[] = {1000, 1500, 60'000, 3'600'000, 3 * 3'600'000};
    for (const Bar& b : bars) {
        for (const qint64 length : lengths) {
            SCOPED_TRACE(QStringLiteral("bar %1, knob %2, %3 ms")
                             .arg(b.bar)
                             .arg(b.knob)
                             .arg(length)
                             .toStdString());
            seek_view.bar = b.bar;
            seek_view.knob = b.knob;
            // The knob is set off the left first, so the check below shows that reset() brings it
            // back to 0.
            seek_view.left = 50;
            state().playback.track_length = length;
            seek.reset();
            EXPECT_EQ(seek_view.left, 0);
            int previous = 0;
            for (int step = 0; step <= 100; ++step) {
                // The loop walks 0% to 100% of the length in 1% steps. The knob must never move
                // left, and its right edge must never pass the bar's end.
                seek.move_knob(length * step / 100);
                EXPECT_GE(seek_view.left, previous);
                EXPECT_LE(seek_view.left + b.knob, b.bar);
                previous = seek_view.left;
            }
            // At the end the knob reaches the end of the bar, short of it by the 16 units at most.
            EXPECT_GE(seek_view.left + b.knob, b.bar - 4);
        }
    }
}

TEST_F(SeekBarTest, LoadsSetTheScaleAndThePlayTimerMovesTheKnobUnlessItIsHeld) {
    use_list();
    start(2, PlayState::Paused);
    ASSERT_EQ(state().playback.track_length, kLongMs);
    ASSERT_EQ(player.ops.media_seek(15'000), 0);
    // One longest tick lets the play timer fire and move the knob to the new position.
    time().advance(Transport::kMaxTickMs);
    // The knob's left edge lands on the nearest pixel to 15000 ms / units().
    EXPECT_EQ(seek_view.left, int(nearest_int(15'000 / units())));
    // The expected place is about halfway along the knob's range, bar minus knob, give or take 4
    // pixels.
    EXPECT_NEAR(seek_view.left, (seek_view.bar - seek_view.knob) / 2, 4);

    // Holding the knob sets the drag flag. While it is set, the play timer leaves the knob at the
    // 15 s place even though the device has jumped to 29 s.
    seek.knob_press(Qt::LeftButton, 4);
    EXPECT_TRUE(state().playback.seek_drag_flag);
    ASSERT_EQ(player.ops.media_seek(29'000), 0);
    time().advance(Transport::kMaxTickMs);
    EXPECT_EQ(seek_view.left, int(nearest_int(15'000 / units())));
    seek.knob_release(Qt::LeftButton);

    // A failed load leaves the knob at the left in a scale of pixels.
    state().playback.current_file = unreadable_file();
    transport.load_current_file();
    ASSERT_EQ(state().playback.track_length, 0);
    EXPECT_EQ(seek_view.left, 0);
    seek.move_knob(7);
    EXPECT_EQ(seek_view.left, 7);
}

TEST_F(SeekBarTest, ClickOnTheBarPutsTheKnobMiddleThereAndResumesOnlyWhenPlaying) {
    start_single(entries[2]);
    ASSERT_EQ(player.ops.media_seek(5000), 0);
    player.ops.media_play();

    // The far left asks for a place before the start: refused, play goes on where it was.
    seek.bar_press(Qt::LeftButton, 0);
    EXPECT_EQ(position(), 5000);
    EXPECT_TRUE(playing());
    EXPECT_EQ(seek_view.wind_pictures[WindButton::Rewind], 0);

    // Turns a click at pixel x into the expected seek target: x in ms, rounded to nearest, less
    // half the knob's width in ms, floored, so the knob's middle sits under the pointer. With
    // units 100 and knob 16, x=40 gives 4000 - 800 = 3200.
    const auto target = [this](double x) {
        return nearest_int(x * units()) - qint64(std::floor(seek_view.knob * units() / 2));
    };
    // Pauses, so the next left click shows that a seek from pause stays paused.
    transport.pause_release(Qt::LeftButton);
    // The right-button press is ignored; only the left-button press at 96.5 seeks.
    seek.bar_press(Qt::RightButton, 96);
    seek.bar_press(Qt::LeftButton, 96.5);
    // The fractional pixel 96.5 is kept; rounding happens only after scaling to ms.
    EXPECT_EQ(position(), target(96.5));
    EXPECT_FALSE(playing());

    // A second pause release resumes play, so the click at 40 seeks and keeps playing.
    transport.pause_release(Qt::LeftButton);
    seek.bar_press(Qt::LeftButton, 40);
    EXPECT_EQ(position(), target(40));
    EXPECT_TRUE(playing());

    // Stopped, the bar is disabled.
    transport.stop_release(Qt::LeftButton);
    seek.bar_press(Qt::LeftButton, 150);
    EXPECT_EQ(position(), 0);
}

TEST_F(SeekBarTest, AJumpWhileLyricsAreActiveResyncsThemThenReloadsThem) {
    start_single(entries[2]);
    seek.bar_press(Qt::LeftButton, 50);
    // Before the lyrics window is shown, a jump adds no lyrics call.
    EXPECT_EQ(lyrics_calls(), QStringList{u"load_lyrics"_s}); // the play release's only
    state().info.lyrics_window_shown = true;
    seek.bar_press(Qt::LeftButton, 50);
    // With the window shown, the jump resyncs the lyrics and then reloads them.
    EXPECT_EQ(lyrics_calls(), (QStringList{u"load_lyrics"_s, u"resync"_s, u"load_lyrics"_s}));
    seek.fast_forward_press(Qt::LeftButton);
    seek.fast_forward_release(Qt::LeftButton); // winding forward reloads nothing
    EXPECT_EQ(lyrics_calls().size(), 3);
}

TEST_F(SeekBarTest, KnobDragIsHeldOnTheBarAndSeeksOnRelease) {
    for (const PlayState play_state : {PlayState::Paused, PlayState::Playing}) {
        SCOPED_TRACE(play_state == PlayState::Paused ? "paused" : "playing");
        use_list();
        start(2, play_state);
        // The largest left the knob can take: bar width minus knob width.
        const int last = seek_view.bar - seek_view.knob;
        seek_view.left = 20;
        // The press is 5 pixels inside the knob. Later moves are measured from the knob's left
        // edge, so the knob moves by x - 5 and is clamped to 0..last. For example, from 20, a move
        // to 5 + 500 asks for 520 and gets last.
        seek.knob_press(Qt::LeftButton, 5);
        EXPECT_EQ(seek_view.knob_picture, 1);
        seek.knob_move(Qt::LeftButton, 5 + 500); // far past the right end
        EXPECT_EQ(seek_view.left, last);
        seek.knob_move(Qt::LeftButton, 5 - 30); // follows the pointer back
        EXPECT_EQ(seek_view.left, last - 30);
        seek.knob_move(Qt::LeftButton, 5 - 900); // past the left end
        EXPECT_EQ(seek_view.left, 0);
        seek.knob_move(Qt::LeftButton, 5 + 100);
        // Without the left button the move is ignored, so the knob stays at 100.
        seek.knob_move(Qt::NoButton, 5 + 60); // a move without the button does nothing
        ASSERT_EQ(seek_view.left, 100);

        seek.knob_release(Qt::LeftButton);
        // The release seeks to 100 pixels in ms, floored. This differs from the bar click, which
        // rounds to nearest.
        const qint64 at = qint64(std::floor(100 * units()));
        EXPECT_EQ(seek_view.knob_picture, 0);
        EXPECT_FALSE(state().playback.seek_drag_flag);
        // Releasing the knob keeps whichever state, paused or playing, the drag began in.
        EXPECT_EQ(state().playback.play_state, play_state);
        EXPECT_EQ(position(), at);
        EXPECT_EQ(playing(), play_state == PlayState::Playing);
    }
}

TEST_F(SeekBarTest, FastForwardMovesOneSecondATickForEightTicksThenTwo) {
    start_single(entries[2]);
    seek.fast_forward_press(Qt::LeftButton);
    EXPECT_EQ(seek_view.wind_pictures[WindButton::FastForward], 1);
    const qint64 from = position();
    EXPECT_FALSE(playing()); // the device pauses while the button is held
    for (int tick = 1; tick <= 8; ++tick) {
        // Each kWindMs tick of the first eight moves the position on by 1000 ms.
        time().advance(SeekBar::kWindMs);
        EXPECT_EQ(position(), from + 1000 * tick) << tick;
    }
    time().advance(SeekBar::kWindMs); // the ninth tick takes the first 2 s step
    EXPECT_EQ(position(), from + 10'000);
    // From the ninth tick on, the wind timer runs at kFastWindMs.
    EXPECT_EQ(seek.wind_timer().interval(), SeekBar::kFastWindMs);
    for (int tick = 1; tick <= 3; ++tick) {
        time().advance(SeekBar::kFastWindMs);
        EXPECT_EQ(position(), from + 10'000 + 2000 * tick) << tick;
    }

    // Releasing stops the wind timer and resumes the device that the press had paused.
    seek.fast_forward_release(Qt::LeftButton);
    EXPECT_EQ(seek_view.wind_pictures[WindButton::FastForward], 0);
    EXPECT_FALSE(seek.wind_timer().is_active());
    EXPECT_TRUE(playing());

    // A new press starts with slow steps again.
    seek.rewind_press(Qt::LeftButton);
    EXPECT_EQ(seek_view.wind_pictures[WindButton::Rewind], 1);
    const qint64 back_from = position();
    time().advance(SeekBar::kWindMs);
    EXPECT_EQ(position(), back_from - 1000);
    seek.rewind_release(Qt::LeftButton);
    EXPECT_EQ(seek_view.wind_pictures[WindButton::Rewind], 0);
}

TEST_F(SeekBarTest, RewindAtTheStartOfTheFirstEntryGoesOnFromNearTheEndOfTheLast) {
    use_list();
    start(0, PlayState::Playing);
    seek.rewind_press(Qt::LeftButton);
    time().advance(SeekBar::kWindMs);
    // Stepping back 1 s from the start of entry 0 wraps to entry 2, the last. Winding goes on from
    // kLongMs - 1000 and keeps playing.
    EXPECT_EQ(state().playback.current_index, 2);
    EXPECT_EQ(state().playback.current_file, entries[2]);
    EXPECT_EQ(state().playback.play_state, PlayState::Playing);
    EXPECT_EQ(view.speech_label, u"\"long.wav\"が始まるよ"_s);
    // The second tick below stays in entry 2 and takes another full second off.
    EXPECT_EQ(position(), kLongMs - 1000);
    time().advance(SeekBar::kWindMs);
    EXPECT_EQ(position(), kLongMs - 2000);
    EXPECT_EQ(state().playback.current_index, 2);
    seek.rewind_release(Qt::LeftButton);
    EXPECT_TRUE(playing());
}

TEST_F(SeekBarTest, RewindPastTheStartOfASingleFileGoesToOneSecondBeforeItsEnd) {
    start_single(entries[2]);
    // From 500 ms, a 1000 ms step back would land before the start. The file has no list to wrap
    // in, so it goes to 1 s before its own end.
    ASSERT_EQ(player.ops.media_seek(500), 0);
    seek.rewind_press(Qt::LeftButton);
    time().advance(SeekBar::kWindMs);
    EXPECT_EQ(state().playback.current_file, entries[2]);
    EXPECT_EQ(position(), kLongMs - 1000);
}

TEST_F(SeekBarTest, FastForwardRunsOnIntoTheFollowingTracks) {
    use_list();
    start(0, PlayState::Playing);
    ASSERT_EQ(player.ops.media_seek(0), 0);
    seek.fast_forward_press(Qt::LeftButton);
    time().advance(SeekBar::kWindMs);
    EXPECT_EQ(position(), 1000);
    time().advance(SeekBar::kWindMs); // 2000 is past the end of the 1.5 s track
    EXPECT_EQ(state().playback.current_index, 1);
    EXPECT_EQ(state().playback.current_file, entries[1]);
    EXPECT_EQ(state().playback.play_state, PlayState::Playing);
    // The wind timer keeps running across the track change, so winding goes on in the new entry.
    EXPECT_TRUE(seek.wind_timer().is_active());
    // Two more ticks carry winding through entry 1 as well, into entry 2.
    time().advance(2 * SeekBar::kWindMs);
    EXPECT_EQ(state().playback.current_index, 2);
    seek.fast_forward_release(Qt::LeftButton);
    EXPECT_TRUE(playing());
}

TEST_F(SeekBarTest, WindingActsOnlyWhilePlayingOrPausedAndAReleaseAlwaysEndsIt) {
    start_single(entries[2]);
    // A right-button press starts no winding.
    seek.fast_forward_press(Qt::RightButton);
    EXPECT_FALSE(seek.wind_timer().is_active());
    seek.fast_forward_press(Qt::LeftButton);
    // The player stops while the button is held; its release still ends the winding.
    transport.stop_release(Qt::LeftButton);
    seek.fast_forward_release(Qt::LeftButton);
    EXPECT_FALSE(seek.wind_timer().is_active());
    // A second passes with the wind timer off. The stopped position stays 0, showing no stray wind
    // step is left pending.
    time().advance(1000);
    EXPECT_EQ(position(), 0);

    // Stopped, a press does nothing.
    seek.rewind_press(Qt::LeftButton);
    seek.fast_forward_press(Qt::LeftButton);
    EXPECT_FALSE(seek.wind_timer().is_active());
    EXPECT_EQ(seek_view.wind_pictures[WindButton::Rewind], 0);
    EXPECT_EQ(seek_view.wind_pictures[WindButton::FastForward], 0);
}

} // namespace
} // namespace qub::test
