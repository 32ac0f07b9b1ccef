#include "app/windows/start_up_windows.h"

#include "app/windows/loading_window.h"
#include "app/windows/main_window.h"
#include "common/startup_trace.h"

#include <QApplication>
#include <QScreen>
#include <QThread>
#include <algorithm>

namespace qub {

namespace {

// Above the main window by 870 twips (58 pixels), kept on the screen.
void place_above(QWidget& window, const QWidget& main_window) {
    // Clamped to the screen's full geometry counted from 0: a main window at y 30 puts the lyrics
    // window at −28, clamped to 0, and a window wider than the screen ends at x 0.
    QPoint place = main_window.pos() - QPoint(0, 58);
    if (const QScreen* screen = main_window.screen()) {
        const QRect area = screen->geometry();
        place.setX(std::max(0, std::min(place.x(), area.width() - window.width())));
        place.setY(std::max(0, std::min(place.y(), area.height() - window.height())));
    }
    window.move(place);
}

} // namespace

// Both windows are placed from the main window's position before it is hidden, then the loading
// window shows.
void show_loading_window(MainWindow& main_window, LoadingWindow& loading_window,
                         QWidget& track_info_window, QWidget& lyrics_window) {
    track_info_window.move(main_window.pos());
    place_above(lyrics_window, main_window);
    main_window.hide();
    loading_window.show();
    // Lets the loading window's show and paint events run before the caller continues with its
    // loads.
    QApplication::processEvents();
    startup_mark("loading window shown");
}

void let_loading_window_paint() {
    QApplication::processEvents();
    QThread::msleep(1);
}

} // namespace qub
