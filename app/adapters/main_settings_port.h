#pragma once

#include "app/settings/settings_reader.h"
#include "app/windows/loading_window.h"
#include "app/windows/main_window.h"
#include "app/windows/main_windows_state.h"
#include "playlist/playlist_window.h"
#include "system/associations_dialog.h"
#include "system/options_dialog.h"

namespace qub {

// The player's windows as the settings reader and writer see them.
class MainSettingsPort final : public SettingsPort {
public:
    struct Windows {
        const MainWindowsState& state;
        MainWindow& main;
        LoadingWindow& loading;
        PlaylistWindow& playlist;
        OptionsDialog& options;
        AssociationsDialog& associations;
    };
    explicit MainSettingsPort(const Windows& windows) : windows_(windows) {}

    // The program folder and the screen's size in twips, which the defaults depend on.
    SettingsEnvironment environment(const QString& program_folder) const;

    void place_start_windows() override;
    void hide_main_window() override;
    void set_association_box(int index, bool on) override;
    void place_windows(const Settings& settings) override;
    void store_places(Settings& settings) const override;

private:
    double twips_per_pixel() const;

    Windows windows_;
};

} // namespace qub
