#pragma once

#include "app/form1.h"
#include "app/popup_menus.h"
#include "playback/seek_bar.h"
#include "playback/track_change.h"
#include "playback/transport.h"

namespace qub {

// The transport's view of the main window: button pictures, the time display, the speech
// label, the face and the seek knob.
class MainTransportView : public TransportView {
public:
    explicit MainTransportView(Form1& form1) : form1_(form1) {}

    void show_button_picture(TransportView::Button button, int index) override;
    void set_time_display(const QString& text) override;
    void set_speech_label(const QString& text) override;
    void clear_face() override;
    void show_seek_knob(bool shown) override;

private:
    Form1& form1_;
};

// The track buttons `tugib` and `maeb`, the repeat button `repb` and the repeat items of the
// pop-up menu.
class MainTrackView : public TrackButtonsView {
public:
    MainTrackView(Form1& form1, PopupMenus& menus) : form1_(form1), menus_(menus) {}

    void show_button_picture(TrackButtonsView::Button button, int index) override;
    void show_repeat_picture(int index) override;
    void show_repeat_mode(const QString& tooltip, RepeatMode checked) override;

private:
    Form1& form1_;
    PopupMenus& menus_;
};

// The seek bar `Picture3`, its knob `Image2` and the winding buttons.
class MainSeekView : public SeekBarView {
public:
    explicit MainSeekView(Form1& form1) : form1_(form1) {}

    int bar_width() const override;
    int knob_width() const override;
    int knob_left() const override;
    void set_knob_left(int x) override;
    void show_knob_picture(int index) override;
    void show_wind_picture(WindButton button, int index) override;

private:
    Form1& form1_;
};

} // namespace qub
