#pragma once

#include "app/windows/main_window.h"
#include "app/windows/popup_menus.h"
#include "playback/seek_bar.h"
#include "playback/track_change.h"
#include "playback/transport.h"

namespace qub {

// The transport's view of the main window: button pictures, the time display, the speech
// label, the face and the seek knob.
class MainTransportView : public TransportView {
public:
    explicit MainTransportView(MainWindow& main_window) : main_window_(main_window) {}

    void show_button_picture(TransportView::Button button, int index) override;
    void set_time_display(const QString& text) override;
    void set_speech_label(const QString& text) override;
    void clear_face() override;
    void show_seek_knob(bool shown) override;

private:
    MainWindow& main_window_;
};

// The next and previous buttons, the repeat button and the repeat items of the
// pop-up menu.
class MainTrackView : public TrackButtonsView {
public:
    MainTrackView(MainWindow& main_window, PopupMenus& menus)
        : main_window_(main_window), menus_(menus) {}

    void show_button_picture(TrackButtonsView::Button button, int index) override;
    void show_repeat_picture(int index) override;
    void show_repeat_mode(const QString& tooltip, RepeatMode checked) override;

private:
    MainWindow& main_window_;
    PopupMenus& menus_;
};

// The seek bar, its knob and the winding buttons.
class MainSeekView : public SeekBarView {
public:
    explicit MainSeekView(MainWindow& main_window) : main_window_(main_window) {}

    int bar_width() const override;
    int knob_width() const override;
    int knob_left() const override;
    void set_knob_left(int x) override;
    void show_knob_picture(int index) override;
    void show_wind_picture(WindButton button, int index) override;

private:
    MainWindow& main_window_;
};

} // namespace qub
