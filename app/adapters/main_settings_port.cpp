/*
 * Converts window places between the pixels of the main window's screen and the twips kept in the
 * settings. Every conversion divides or multiplies by twips_per_pixel, taken from the main
 * window's screen. The reader calls place_windows with stored values, and the writer calls
 * store_places to fill them back in.
 */
#include "app/adapters/main_settings_port.h"

#include "app/windows/screen_units.h"
#include "common/numbers.h"

#include <QApplication>
#include <QScreen>

namespace qub {

double MainSettingsPort::twips_per_pixel() const {
    return qub::twips_per_pixel(windows_.main.screen());
}

SettingsEnvironment MainSettingsPort::environment(const QString& program_folder) const {
    const QScreen* screen = windows_.main.screen();
    const double tpp = twips_per_pixel();
    // Without a screen, 1024x768 pixels are assumed. At 15 twips per pixel a 1920x1080 screen
    // gives 28800 x 16200 twips.
    const QSize pixels = screen ? screen->size() : QSize(1024, 768);
    return {program_folder, pixels.width() * tpp, pixels.height() * tpp};
}

void MainSettingsPort::place_start_windows() {
    windows_.loading.place(twips_per_pixel());
    // Pending events run so the loading window's placement takes effect before start-up continues.
    QApplication::processEvents();
}

void MainSettingsPort::hide_main_window() {
    windows_.main.hide();
}

void MainSettingsPort::set_association_box(int index, bool on) {
    windows_.associations.set_box(index, on);
}

void MainSettingsPort::place_windows(const Settings& settings) {
    const double tpp = twips_per_pixel();
    // Twips are rounded to the nearest pixel: main_left 3000 at 15 twips per pixel puts the window
    // at x 200.
    windows_.main.move(static_cast<int>(nearest_int(settings.main_left / tpp)),
                       static_cast<int>(nearest_int(settings.main_top / tpp)));
    // The playlist window takes its twips values as they are and converts them itself.
    windows_.playlist.place(settings.playlist_left, settings.playlist_top, settings.playlist_width);
    windows_.options.move(static_cast<int>(nearest_int(settings.option_left / tpp)),
                          static_cast<int>(nearest_int(settings.option_top / tpp)));
}

void MainSettingsPort::store_places(Settings& settings) const {
    const double tpp = twips_per_pixel();
    const QPoint restore = windows_.state.restore_position;
    // The main window's place is written through saved_window_coordinate together with the
    // window's restore position.
    settings.main_left = saved_window_coordinate(windows_.main.x() * tpp, restore.x());
    settings.main_top = saved_window_coordinate(windows_.main.y() * tpp, restore.y());
    // The options dialog keeps its place as read unless it was moved to another pixel.
    const QPoint placed(static_cast<int>(nearest_int(settings.option_left / tpp)),
                        static_cast<int>(nearest_int(settings.option_top / tpp)));
    // A stored option_left of 3007 twips at 15 twips per pixel places the dialog at 200 px.
    // Writing back 200*15 = 3000 would drift, so an unmoved dialog keeps 3007.
    if (windows_.options.pos() != placed) {
        settings.option_left = static_cast<float>(windows_.options.x() * tpp);
        settings.option_top = static_cast<float>(windows_.options.y() * tpp);
    }
    // The playlist window reports its own saved place, already in settings units.
    const PlaylistWindowPlace playlist = windows_.playlist.saved_place();
    settings.playlist_left = playlist.left;
    settings.playlist_top = playlist.top;
    settings.playlist_width = playlist.width;
}

} // namespace qub
