#include "app/input/key_input.h"

namespace qub {

namespace {

using Kind = KeyAction::Kind;

// The button a key stands for, given the play state; nullopt when the key does nothing now.
std::optional<Button> key_button(int key, PlayState play) {
    const bool loaded = play != PlayState::Stopped;
    switch (key) {
    case Qt::Key_Z:
        if (playing_or_paused(play))
            return Button::Pause;
        if (play == PlayState::Stopped)
            return Button::Play;
        return std::nullopt; // e.g. the resume marker
    case Qt::Key_X:
        return loaded ? std::optional(Button::Stop) : std::nullopt;
    case Qt::Key_A:
        return loaded ? std::optional(Button::Rewind) : std::nullopt;
    case Qt::Key_S:
        return loaded ? std::optional(Button::FastForward) : std::nullopt;
    case Qt::Key_D:
        return Button::Previous;
    case Qt::Key_C:
        return Button::Next;
    case Qt::Key_Space:
        return Button::Open;
    default:
        return std::nullopt;
    }
}

bool* hold_flag(int key, MainWindowsState& cells) {
    if (key == Qt::Key_A)
        return &cells.rewind_hold_flag;
    if (key == Qt::Key_S)
        return &cells.wind_hold_flag;
    return nullptr;
}

} // namespace

KeyAction key_down_action(int key, PlayState play, MainWindowsState& cells) {
    if (key == Qt::Key_Escape)
        return {Kind::main_menu};
    const auto button = key_button(key, play);
    if (!button)
        return {};
    if (bool* flag = hold_flag(key, cells)) {
        if (*flag)
            return {};
        *flag = true;
    }
    return {Kind::press, *button};
}

KeyAction key_up_action(int key, PlayState play, MainWindowsState& cells) {
    if (bool* flag = hold_flag(key, cells)) {
        // The flag is cleared even when playback ended while the key was held, so the key
        // works again the next time.
        const bool held = *flag;
        *flag = false;
        if (!held)
            return {};
    }
    const auto button = key_button(key, play);
    return button ? KeyAction{Kind::release, *button} : KeyAction{};
}

} // namespace qub
