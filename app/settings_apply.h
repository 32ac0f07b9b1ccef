#pragma once

#include "app/settings_file.h"
#include "common/player_state.h"

namespace qub {

// The windows and controls that settings reach. The reader calls these in the order of the
// start-up; a part that is not built yet leaves a call empty, and its value stays in the model.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    // A box of the option dialog or the ZIP dialog (lines 12 to 21 and 23) takes a value read
    // from the file; setting it runs the box's click handler as a user's click would.
    virtual void set_box(int /*line*/, int /*value*/) {}
    // The movie window to 0, 0 and the loading window to 500, 300 twips; pending events run.
    virtual void place_start_windows() {}
    // Line 12 is 1: check "常に手前に表示(&F)", make the main and loading windows topmost, then
    // hide the main window again.
    virtual void start_on_top() {}
    // The full-screen window: topmost, minimised and hidden.
    virtual void hide_full_screen_window() {}
    virtual void set_karaoke_speed(int /*value*/) {}
    virtual void select_repeat_choice(bool /*all_tracks*/) {}
    // "リピート再生" clear: check "通常再生" and show repeat picture 0; set: clear that check.
    virtual void show_repeat_box(bool /*set*/) {}
    // The option dialog's choices for the hour style and the weekday language.
    virtual void select_clock_choices(int /*hour_style*/, int /*weekday_language*/) {}
    // Association box 0 to 8 (media types) or 9 to 11 (skin file, skin package, ZIP archive).
    virtual void set_association_box(int /*index*/, int /*value*/) {}
    // The main, playlist and option windows go to the places of the settings (twips).
    virtual void place_windows(const Settings& /*settings*/) {}
    // At exit: the values the built windows hold (main window place by
    // saved_window_coordinate, playlist window cells, option boxes) go into the model.
    virtual void store_values(Settings& /*settings*/) const {}
};

// Reads config.ini and applies it in the order of the start-up: each value goes into the
// model, the player state and the host as it is read. A missing file, a short one, or a value
// that is not a number its control can hold stops the reading there; the recovery then puts the
// default skin, no current file and the default window places in force, and what was applied
// before the fault stays. No message is shown. Returns the settings in force.
Settings read_settings(const QString& path, const SettingsEnvironment& env, PlayerState& state,
                       SettingsHost& host);

// Collects the values of the host and the player state into the model and writes config.ini
// atomically: a failed write leaves the previous file whole. Returns false when it failed.
bool save_settings(const QString& path, Settings& settings, const PlayerState& state,
                   const SettingsHost& host);

} // namespace qub
