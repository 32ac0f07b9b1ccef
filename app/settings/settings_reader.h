#pragma once

#include "app/settings/settings_file.h"
#include "common/option_changes.h"
#include "common/player_state.h"
#include "playlist/repeat_controls.h"

namespace qub {

// The windows that settings reach; the reader calls these in the order of the start-up.
class SettingsPort {
public:
    virtual ~SettingsPort() = default;

    // The loading window to 500, 300 twips; pending events run.
    virtual void place_start_windows() = 0;
    // Line 12 is 1: the windows were just made topmost, which shows the main window; it hides
    // again until its skin is loaded.
    virtual void hide_main_window() = 0;
    // Association box 0 to 8 (media types) or 9 to 11 (skin file, skin package, ZIP archive).
    virtual void set_association_box(int index, bool on) = 0;
    // The main, playlist and option windows go to the places of the settings (twips).
    virtual void place_windows(const Settings& settings) = 0;
    // At exit: the windows' places (the main window's by saved_window_coordinate) go into the
    // model.
    virtual void store_places(Settings& settings) const = 0;
};

// The records that settings are read into and written from, besides the windows.
struct SettingsRecords {
    PlayerState& state;
    OptionChanges& option_changes;
    RepeatControls& repeat;
};

// Reads config.ini and applies it in the order of the start-up: each value goes into the
// model, the records and the windows as it is read. A missing file, a short one, or a value
// that is not a number its control can hold stops the reading there; the recovery then puts the
// default skin, no current file and the default window places in force, and what was applied
// before the fault stays. No message is shown. Returns the settings in force.
Settings read_settings(const QString& path, const SettingsEnvironment& env,
                       const SettingsRecords& records, SettingsPort& windows);

// Collects the values of the records and the windows into the model and writes config.ini
// atomically: a failed write leaves the previous file whole. Returns false when it failed.
bool save_settings(const QString& path, Settings& settings, const PlayerState& state,
                   const RepeatControls& repeat, const SettingsPort& windows);

} // namespace qub
