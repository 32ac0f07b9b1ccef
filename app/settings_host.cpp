#include "app/settings_host.h"

#include "app/screen_units.h"
#include "app/settings_file.h"
#include "common/number_rule.h"

#include <QAction>
#include <QApplication>

namespace qub {

MainSettingsHost::MainSettingsHost(PlayerState& state, Form1& form1, Form2& form2, Form3& form3,
                                   PopupMenus& menus, MainInput& input, RepeatControls& repeat)
    : state_(state), form1_(form1), form2_(form2), form3_(form3), menus_(menus), input_(input),
      repeat_(repeat) {}

void MainSettingsHost::select_repeat_choice(bool all_tracks) {
    if (all_tracks)
        repeat_.select_all();
    else
        repeat_.select_one();
}

void MainSettingsHost::show_repeat_box(bool set) {
    repeat_.restore(set, !repeat_.one_selected());
}

double MainSettingsHost::twips_per_pixel() const {
    return qub::twips_per_pixel(form1_.screen());
}

void MainSettingsHost::place_start_windows() {
    form2_.place(twips_per_pixel());
    QApplication::processEvents();
}

void MainSettingsHost::start_on_top() {
    menus_.tune->setChecked(true);
    input_.set_topmost(true);
    form1_.hide();
}

void MainSettingsHost::place_windows(const Settings& settings) {
    const double tpp = twips_per_pixel();
    form1_.move(static_cast<int>(nearest_int(settings.main_left / tpp)),
                static_cast<int>(nearest_int(settings.main_top / tpp)));
    form3_.place(settings.playlist_left, settings.playlist_top, settings.playlist_width);
}

void MainSettingsHost::store_values(Settings& settings) const {
    const double tpp = twips_per_pixel();
    settings.main_left = saved_window_coordinate(form1_.x() * tpp, state_.restore_position.x());
    settings.main_top = saved_window_coordinate(form1_.y() * tpp, state_.restore_position.y());
    settings.value(kAlwaysOnTopLine) = menus_.tune->isChecked() ? 1 : 0;
    settings.value(kRepeatLine) = repeat_.repeat_on() ? 1 : 0;
    settings.value(kRepeatChoiceLine) = repeat_.one_selected() ? 0 : 1;
    const Form3Place playlist = form3_.saved_place();
    settings.playlist_left = playlist.left;
    settings.playlist_top = playlist.top;
    settings.playlist_width = playlist.width;
}

} // namespace qub
