/*
 * Implements the settings host over the application's forms, so the reader and saver reach the
 * windows only through it. kOptionBoxes maps settings lines to the option dialog's checks and
 * serves both set_box and store_values, so a box restored at start-up is the same box saved at
 * exit. Window places are kept in twips and converted with the twips-per-pixel ratio of the main
 * window's screen: place_windows turns them into pixels and store_values turns them back. The
 * association boxes go to Form11, and the repeat state goes to RepeatControls.
 */
#include "app/settings_host.h"

#include "app/screen_units.h"
#include "app/settings_file.h"
#include "common/number_rule.h"

#include <QAction>
#include <QApplication>
#include <utility>

namespace qub {

namespace {
// The option dialog's boxes by their settings line. "リピート再生" (line 14) is restored with
// the repeat choice; line 21 belongs to the ZIP dialog.
constexpr std::pair<int, Form4::Check> kOptionBoxes[] = {
    {kAlwaysOnTopLine, Form4::Check1},     {kAutoPlayLine, Form4::Check2},
    {kTextAtOnceLine, Form4::Check4},      {kKeepAspectLine, Form4::Check5},
    {kMainShapingOffLine, Form4::Check6},  {kMovieShapingOffLine, Form4::Check7},
    {kExtensionFilterLine, Form4::Check8}, {kSmoothingLine, Form4::Check9},
    {kKaraokeOffLine, Form4::Check11},
};
} // namespace

MainSettingsHost::MainSettingsHost(const WindowCells& cells, Form1& form1, Form2& form2,
                                   Form3& form3, PopupMenus& menus, MainInput& input,
                                   RepeatControls& repeat, Form4& form4, Form11& form11)
    : cells_(cells), form1_(form1), form2_(form2), form3_(form3), menus_(menus), input_(input),
      repeat_(repeat), form4_(form4), form11_(form11) {}

void MainSettingsHost::set_association_box(int index, int value) {
    form11_.set_box(index, value != 0);
}

// Lines missing from the table are ignored, and the whole table is scanned even after a match.
void MainSettingsHost::set_box(int line, int value) {
    for (const auto& [box_line, box] : kOptionBoxes) {
        if (box_line == line)
            form4_.set_checked(box, value != 0);
    }
}

void MainSettingsHost::set_karaoke_speed(int value) {
    form4_.set_karaoke_speed(value);
}

void MainSettingsHost::select_clock_choices(int hour_style, int weekday_language) {
    form4_.select_clock_choices(hour_style, weekday_language);
}

void MainSettingsHost::select_repeat_choice(bool all_tracks) {
    if (all_tracks)
        repeat_.select_all();
    else
        repeat_.select_one();
}

void MainSettingsHost::show_repeat_box(bool set) {
    // The second argument says whether all tracks are chosen, so select_repeat_choice must run
    // first; the reader keeps that order.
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
    // Twips become pixels by division and nearest_int: with 15 twips per pixel, 1500 becomes 100.
    // The playlist window instead takes the stored values unconverted.
    form1_.move(static_cast<int>(nearest_int(settings.main_left / tpp)),
                static_cast<int>(nearest_int(settings.main_top / tpp)));
    form3_.place(settings.playlist_left, settings.playlist_top, settings.playlist_width);
    form4_.move(static_cast<int>(nearest_int(settings.option_left / tpp)),
                static_cast<int>(nearest_int(settings.option_top / tpp)));
}

void MainSettingsHost::store_values(Settings& settings) const {
    const double tpp = twips_per_pixel();
    // The saved coordinate comes from the window's place in twips together with the stored restore
    // position.
    settings.main_left = saved_window_coordinate(form1_.x() * tpp, cells_.restore_position.x());
    settings.main_top = saved_window_coordinate(form1_.y() * tpp, cells_.restore_position.y());
    for (const auto& [line, box] : kOptionBoxes)
        settings.value(line) = form4_.checked(box) ? 1 : 0;
    // Set after the table loop, so the menu check, not Check1, decides the always-on-top value
    // that is saved.
    settings.value(kAlwaysOnTopLine) = menus_.tune->isChecked() ? 1 : 0;
    settings.value(kKaraokeSpeedLine) = form4_.karaoke_speed();
    // The option window keeps its place as read unless it was moved to another pixel.
    const QPoint placed(static_cast<int>(nearest_int(settings.option_left / tpp)),
                        static_cast<int>(nearest_int(settings.option_top / tpp)));
    // With 15 twips per pixel and 1507 read, the window sits at the pixel nearest to 100.47. While
    // it stays at that pixel, 1507 is saved rather than a multiple of 15, so repeated saves do not
    // drift.
    if (form4_.pos() != placed) {
        settings.option_left = static_cast<float>(form4_.x() * tpp);
        settings.option_top = static_cast<float>(form4_.y() * tpp);
    }
    settings.value(kRepeatLine) = repeat_.repeat_on() ? 1 : 0;
    // 0 means one track and 1 means all tracks, the same meaning the reader gives this value when
    // it calls select_repeat_choice.
    settings.value(kRepeatChoiceLine) = repeat_.one_selected() ? 0 : 1;
    const Form3Place playlist = form3_.saved_place();
    settings.playlist_left = playlist.left;
    settings.playlist_top = playlist.top;
    settings.playlist_width = playlist.width;
}

} // namespace qub
