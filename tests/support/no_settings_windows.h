#pragma once

#include "app/settings/settings_reader.h"

namespace qub::test {

// Settings read and written without windows: nothing is placed, and the places of the model
// are written back as they were read.
class NoSettingsWindows final : public SettingsPort {
public:
    void place_start_windows() override {}
    void hide_main_window() override {}
    void set_association_box(int, bool) override {}
    void place_windows(const Settings&) override {}
    void store_places(Settings&) const override {}
};

} // namespace qub::test
