/*
 * Checks the playlist's navigation rules and its repeat controls. Table-driven cases pass a
 * NavigationState to next_track and previous_track, and a mode, current index, last index and
 * empty flag to end_of_track, and compare each result with an expected optional index or
 * EndOfTrack. A fixture binds RepeatControls to the playback block of a PlayerState and counts
 * mode_applied signals. It then drives the controls through button releases, the dialog's box,
 * menu choices and a settings restore. After each step it checks that the mode, the stored
 * repeat_index, the picture numbers, the checked item, the tooltip and the options enabling agree.
 */
#include "playlist/repeat_controls.h"
#include "playlist/track_navigation.h"

#include <gtest/gtest.h>

namespace {

using qub::EndOfTrack;
using qub::RepeatMode;
using Step = qub::EndOfTrack::Step;
using State = qub::PlayState;

// A nullopt means the step is refused. In these rows both directions are refused when the last
// index is 0, when nothing is applied, or in the Resume state. Next wraps from the last index to 0
// and previous wraps from 0 to the last, so with last index 2, next from 2 gives 0 and previous
// from 0 gives 2. A current index of -1 still allows next (0) but not previous. A current index
// past the last allows only previous, which gives the last index.
TEST(TrackNavigation, NextAndPreviousWrapAndRespectTheirConditions) {
    struct Case {
        const char* what;
        qub::NavigationState state; // play state, last index, applied count, current index
        std::optional<int> next;
        std::optional<int> previous;
    };
    const Case cases[] = {
        {"middle of three", {State::Playing, 2, 3, 1}, 2, 0},
        {"last of three wraps to 0", {State::Stopped, 2, 3, 2}, 0, 1},
        {"first of three wraps to 2", {State::Paused, 2, 3, 0}, 1, 2},
        {"\"ms0\" asks for index -1 + 1", {State::Playing, 2, 3, -1}, 0, std::nullopt},
        {"single file: last index 0", {State::Playing, 0, 0, 0}, std::nullopt, std::nullopt},
        {"one entry: last index 0", {State::Playing, 0, 1, 0}, std::nullopt, std::nullopt},
        {"empty applied list", {State::Playing, 3, 0, 1}, std::nullopt, std::nullopt},
        {"current past the last", {State::Playing, 2, 3, 3}, std::nullopt, 2},
        {"resume marker", {State::Resume, 2, 3, 1}, std::nullopt, std::nullopt},
        {"nothing applied after an empty apply",
         {State::Stopped, -1, 0, 0},
         std::nullopt,
         std::nullopt},
    };
    // Both functions read the same state, and the case text is printed with any failure so the
    // failing row can be found.
    for (const Case& c : cases) {
        EXPECT_EQ(qub::next_track(c.state), c.next) << c.what;
        EXPECT_EQ(qub::previous_track(c.state), c.previous) << c.what;
    }
}

// In Normal mode the step is Next unless the current index is the last one or the list is a single
// file; then it is NextAndStop. OneTrack gives Restart. AllTracks gives Advance with the following
// index, wrapping from the last to 0 (1 gives 2, 2 gives 0), but Restart when the applied list is
// empty. The index part is nonzero only for Advance in these rows.
TEST(TrackNavigation, EndOfTrackPerRepeatMode) {
    struct Case {
        RepeatMode mode;
        int current;
        int last;
        bool applied_empty;
        EndOfTrack expected;
    };
    const Case cases[] = {
        {RepeatMode::Normal, 0, 2, false, {Step::Next, 0}},
        {RepeatMode::Normal, 2, 2, false, {Step::NextAndStop, 0}},
        {RepeatMode::Normal, 0, 0, true, {Step::NextAndStop, 0}}, // single file
        {RepeatMode::OneTrack, 1, 2, false, {Step::Restart, 0}},
        {RepeatMode::AllTracks, 1, 2, false, {Step::Advance, 2}},
        {RepeatMode::AllTracks, 2, 2, false, {Step::Advance, 0}},
        {RepeatMode::AllTracks, 0, 0, true, {Step::Restart, 0}},
    };
    // Prints the mode as a number with current/last, since the rows carry no text.
    for (const Case& c : cases)
        EXPECT_EQ(qub::end_of_track(c.mode, c.current, c.last, c.applied_empty), c.expected)
            << int(c.mode) << ' ' << c.current << '/' << c.last;
}

// The controls work on the same playback block that state owns, so every mode change is also
// visible in state.playback.repeat_index. The count of applied signals lets a test see how many
// times a mode was applied, beyond the final mode.
class Repeat : public ::testing::Test {
protected:
    Repeat() {
        QObject::connect(&controls, &qub::RepeatControls::mode_applied, [this] { ++applied; });
    }
    // One mode's integer value must match the stored repeat_index and the picture number, and the
    // pressed picture is always the next number. The options are enabled for every mode except
    // Normal, so all views of the mode are checked to agree at once.
    void expect_mode(RepeatMode mode, const char* tooltip, const char* when) {
        EXPECT_EQ(controls.mode(), mode) << when;
        EXPECT_EQ(state.playback.repeat_index, int(mode)) << when;
        EXPECT_EQ(controls.picture(), int(mode)) << when;
        EXPECT_EQ(controls.pressed_picture(), int(mode) + 1) << when;
        EXPECT_EQ(controls.checked_item(), mode) << when;
        EXPECT_EQ(controls.tooltip(), QString::fromUtf8(tooltip)) << when;
        EXPECT_EQ(controls.options_enabled(), mode != RepeatMode::Normal) << when;
    }
    qub::PlayerState state;
    // Declared after state so that state is built first and the reference the controls receive is
    // already valid.
    qub::RepeatControls controls{state.playback};
    int applied = 0;
};

// Each release moves one step through Normal, OneTrack and AllTracks and back to Normal. Turning
// repeat off does not change which item is selected, so one_selected stays false after AllTracks,
// and the next release from Normal goes to OneTrack rather than to a remembered AllTracks.
TEST_F(Repeat, ButtonReleasesCycleNormalOneTrackAllTracks) {
    expect_mode(RepeatMode::Normal, "リピート切替[通常再生]", "start");
    EXPECT_TRUE(controls.one_selected());
    controls.repeat_release();
    expect_mode(RepeatMode::OneTrack, "リピート切替[一曲リピート]", "first release");
    controls.repeat_release();
    expect_mode(RepeatMode::AllTracks, "リピート切替[全曲リピート]", "second release");
    EXPECT_FALSE(controls.one_selected());
    controls.repeat_release();
    expect_mode(RepeatMode::Normal, "リピート切替[通常再生]", "third release");
    EXPECT_FALSE(controls.one_selected()); // "全曲" stays selected while repeat is off
    controls.repeat_release();
    expect_mode(RepeatMode::OneTrack, "リピート切替[一曲リピート]", "fourth release");
}

// The box turns repeat on with whichever item is selected and off to Normal without changing that
// item, so switching it back on returns to AllTracks. choose sets a mode directly from a menu
// item, whatever mode came before.
TEST_F(Repeat, MenuItemsAndDialogControls) {
    controls.set_repeat_on(true); // the dialog's box, with "一曲" selected at start
    expect_mode(RepeatMode::OneTrack, "リピート切替[一曲リピート]", "box on");
    controls.select_all();
    expect_mode(RepeatMode::AllTracks, "リピート切替[全曲リピート]", "全曲 chosen");
    controls.set_repeat_on(false);
    expect_mode(RepeatMode::Normal, "リピート切替[通常再生]", "box off");
    controls.set_repeat_on(true); // "全曲" is still selected
    expect_mode(RepeatMode::AllTracks, "リピート切替[全曲リピート]", "box on again");
    controls.choose(RepeatMode::OneTrack);
    expect_mode(RepeatMode::OneTrack, "リピート切替[一曲リピート]", "一曲のみ");
    controls.choose(RepeatMode::AllTracks);
    expect_mode(RepeatMode::AllTracks, "リピート切替[全曲リピート]", "全曲再生");
    controls.choose(RepeatMode::Normal);
    expect_mode(RepeatMode::Normal, "リピート切替[通常再生]", "通常再生");

    // "通常再生" while already normal still runs the handlers: on, then off.
    applied = 0;
    // applied is reset first so only this call's signals are counted; two signals show the mode
    // was applied twice even though it ends where it started.
    controls.choose(RepeatMode::Normal);
    EXPECT_EQ(applied, 2);
    expect_mode(RepeatMode::Normal, "リピート切替[通常再生]", "通常再生 again");
}

// When the saved flag for repeat is off, the mode is Normal whatever the second flag says. When it
// is on, the second flag picks AllTracks over OneTrack. one_selected is the inverse of that flag
// in every row, so the item choice is kept even while repeat is off.
TEST_F(Repeat, SettingsRestoreEndsInTheSavedMode) {
    const std::tuple<bool, bool, RepeatMode> cases[] = {
        {false, false, RepeatMode::Normal},
        {false, true, RepeatMode::Normal},
        {true, false, RepeatMode::OneTrack},
        {true, true, RepeatMode::AllTracks},
    };
    for (const auto& [on, all, mode] : cases) {
        // A new state and new controls for each row, so no mode or item carries over from the
        // previous restore.
        qub::PlayerState fresh;
        qub::RepeatControls restored(fresh.playback);
        restored.restore(on, all);
        EXPECT_EQ(restored.mode(), mode) << on << all;
        EXPECT_EQ(restored.checked_item(), mode) << on << all;
        EXPECT_EQ(restored.one_selected(), !all) << on << all;
    }
}

} // namespace
