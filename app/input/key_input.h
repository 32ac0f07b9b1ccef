#pragma once

#include "app/windows/main_window.h"
#include "app/windows/main_windows_state.h"
#include "common/play_state.h"

namespace qub {

// What a key of the main window does: press or release an image button, or pop up the main
// menu at the window's top-left corner.
struct KeyAction {
    enum class Kind { nothing, press, release, main_menu };
    Kind kind = Kind::nothing;
    Button button = Button::Play;

    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// Key down and key up of the main window (Qt key codes). The rewind and fast-forward hold
// flags of the window cells make a held A or S send one press and one release.
KeyAction key_down_action(int key, PlayState play, MainWindowsState& cells);
KeyAction key_up_action(int key, PlayState play, MainWindowsState& cells);

} // namespace qub
