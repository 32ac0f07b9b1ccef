/*
 * Tests the key mapping and the window-drag arithmetic, which need no window. key_down_action and
 * key_up_action turn a key code and a play state into a press, a release or nothing for one
 * transport button. MainWindowsState records which wind key is held, so a held key sends a single
 * press and a single release. The drag helpers turn a pointer position into a window position
 * through an anchor kept in twips.
 */
#include "app/input/key_input.h"
#include "app/windows/window_drag.h"

#include <gtest/gtest.h>

namespace {

using qub::Button;
using Kind = qub::KeyAction::Kind;
using State = qub::PlayState;

// One key in one play state, with the actions expected for its down and for its up.
struct KeyCase {
    int key;
    qub::PlayState play_state;
    qub::KeyAction down;
    qub::KeyAction up;
};

TEST(KeyInput, KeysPressAndReleaseTheirButtonsByPlayState) {
    const qub::KeyAction none{};
    const auto press = [](Button b) { return qub::KeyAction{Kind::press, b}; };
    const auto release = [](Button b) { return qub::KeyAction{Kind::release, b}; };
    // Z plays when stopped and pauses when playing or paused; X, A and S do nothing when stopped.
    // Escape opens the main menu on its down only, and Q maps to nothing.
    const KeyCase cases[] = {
        {Qt::Key_Z, State::Stopped, press(Button::Play), release(Button::Play)},
        {Qt::Key_Z, State::Playing, press(Button::Pause), release(Button::Pause)},
        {Qt::Key_Z, State::Paused, press(Button::Pause), release(Button::Pause)},
        {Qt::Key_Z, State::Resume, none, none},
        {Qt::Key_X, State::Stopped, none, none},
        {Qt::Key_X, State::Playing, press(Button::Stop), release(Button::Stop)},
        {Qt::Key_A, State::Stopped, none, none},
        {Qt::Key_A, State::Paused, press(Button::Rewind), release(Button::Rewind)},
        {Qt::Key_S, State::Stopped, none, none},
        {Qt::Key_S, State::Playing, press(Button::FastForward), release(Button::FastForward)},
        {Qt::Key_D, State::Stopped, press(Button::Previous), release(Button::Previous)},
        {Qt::Key_C, State::Playing, press(Button::Next), release(Button::Next)},
        {Qt::Key_Space, State::Stopped, press(Button::Open), release(Button::Open)},
        {Qt::Key_Escape, State::Playing, qub::KeyAction{Kind::main_menu}, none},
        {Qt::Key_Q, State::Playing, none, none},
    };
    for (const auto& c : cases) {
        qub::MainWindowsState cells;
        EXPECT_EQ(qub::key_down_action(c.key, c.play_state, cells), c.down)
            << c.key << " " << int(c.play_state);
        EXPECT_EQ(qub::key_up_action(c.key, c.play_state, cells), c.up)
            << c.key << " " << int(c.play_state);
    }
}

TEST(KeyInput, HoldingWindKeysSendsOnePressAndOneRelease) {
    for (const auto& [key, button] :
         {std::pair{Qt::Key_S, Button::FastForward}, std::pair{Qt::Key_A, Button::Rewind}}) {
        qub::MainWindowsState cells;
        auto play = qub::PlayState::Playing;
        int presses = 0;
        // Twenty downs stand for auto-repeat while the key is held; only the first gives a press.
        for (int i = 0; i < 20; ++i)
            presses += qub::key_down_action(key, play, cells).kind == Kind::press;
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(qub::key_up_action(key, play, cells), (qub::KeyAction{Kind::release, button}));
        // A second up after the release gives nothing, since the held mark has been cleared.
        EXPECT_EQ(qub::key_up_action(key, play, cells), qub::KeyAction{});

        // Playback ended while the key was held: no release, and the key works again.
        qub::key_down_action(key, play, cells);
        play = qub::PlayState::Stopped;
        EXPECT_EQ(qub::key_up_action(key, play, cells), qub::KeyAction{});
        play = qub::PlayState::Playing;
        EXPECT_EQ(qub::key_down_action(key, play, cells).kind, Kind::press);
    }
}

TEST(WindowDrag, MovesByPointerMinusAnchorAndSidewaysOnlyWhenStuck) {
    // 15 twips per pixel is 96 dpi, as an inch is 1440 twips.
    const double tpp = 15.0;
    // The anchor is the grab point in twips: (10, 20) pixels times 15 gives (150, 300).
    const QPoint anchor = qub::drag_anchor({10, 20}, tpp);
    EXPECT_EQ(anchor, QPoint(150, 300));
    // The pointer at (15, 18) is (5, -2) pixels from the anchor's (10, 20), so a window at (100,
    // 100) moves to (105, 98); with stuck set only x changes, leaving y at 100.
    EXPECT_EQ(qub::dragged_position({100, 100}, {15, 18}, anchor, tpp, false), QPoint(105, 98));
    EXPECT_EQ(qub::dragged_position({100, 100}, {15, 18}, anchor, tpp, true), QPoint(105, 100));
    EXPECT_EQ(qub::dragged_position({100, 100}, {10, 20}, anchor, tpp, false), QPoint(100, 100));
    // 120 dpi: 12 twips per pixel.
    const QPoint anchor120 = qub::drag_anchor({5, 5}, 12.0);
    // At 12 twips per pixel the anchor (5, 5) is (60, 60); a pointer at the origin puts the window
    // at (-5, -5), so results can be negative.
    EXPECT_EQ(qub::dragged_position({0, 0}, {0, 0}, anchor120, 12.0, false), QPoint(-5, -5));
}

} // namespace
