#pragma once

#include "app/form1.h"
#include "app/form2.h"
#include "app/main_input.h"
#include "app/popup_menus.h"
#include "app/settings_apply.h"
#include "app/window_cells.h"
#include "playlist/form3.h"
#include "playlist/repeat_controls.h"
#include "system/form11.h"
#include "system/form4.h"

namespace qub {

// The windows that exist, as the settings reader and writer see them. Values whose window is
// not built stay in the settings model and are written back unchanged.
class MainSettingsHost : public SettingsHost {
public:
    MainSettingsHost(const WindowCells& cells, Form1& form1, Form2& form2, Form3& form3,
                     PopupMenus& menus, MainInput& input, RepeatControls& repeat, Form4& form4,
                     Form11& form11);

    void set_box(int line, int value) override;
    void place_start_windows() override;
    void start_on_top() override;
    void select_repeat_choice(bool all_tracks) override;
    void show_repeat_box(bool set) override;
    void set_karaoke_speed(int value) override;
    void select_clock_choices(int hour_style, int weekday_language) override;
    void set_association_box(int index, int value) override;
    void place_windows(const Settings& settings) override;
    void store_values(Settings& settings) const override;

private:
    double twips_per_pixel() const;

    const WindowCells& cells_;
    Form1& form1_;
    Form2& form2_;
    Form3& form3_;
    PopupMenus& menus_;
    MainInput& input_;
    RepeatControls& repeat_;
    Form4& form4_;
    Form11& form11_;
};

} // namespace qub
