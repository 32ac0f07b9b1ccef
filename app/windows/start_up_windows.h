#pragma once

class QWidget;

namespace qub {

class LoadingWindow;
class MainWindow;

// The loading window shows while the start-up loads run with the main window hidden (loading
// shows nothing, and a window is up sooner). The information window waits at the main window's
// place and the lyrics window above it, kept on the screen.
void show_loading_window(MainWindow& main_window, LoadingWindow& loading_window,
                         QWidget& track_info_window, QWidget& lyrics_window);

// Pending events run, then a wait of 1 ms: the loading window paints before the skin loads.
void let_loading_window_paint();

} // namespace qub
