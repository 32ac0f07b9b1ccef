/*
 * Carries the playback parts' view requests onto the main window's widgets and the pop-up menu's
 * repeat items. Each method maps its view's own button enum onto the window's Button values. It
 * also asks the window for the widget on every call, so no widget pointer is stored. The seek view
 * both reads and moves the knob, so the knob's x position is the only place its position is kept.
 */
#include "app/adapters/main_window_views.h"

#include <QLabel>

namespace qub {

void MainTransportView::show_button_picture(TransportView::Button button, int index) {
    // Play, Pause and Stop map to the buttons of the same name; Next, and any value outside the
    // switch, falls through to qub::Button::Next.
    const auto which = [button] {
        switch (button) {
        case TransportView::Button::Play:
            return qub::Button::Play;
        case TransportView::Button::Pause:
            return qub::Button::Pause;
        case TransportView::Button::Stop:
            return qub::Button::Stop;
        case TransportView::Button::Next:
            break;
        }
        return qub::Button::Next;
    }();
    main_window_.button(which)->show_picture(index);
}

void MainTransportView::set_time_display(const QString& text) {
    main_window_.number()->setText(text);
}

void MainTransportView::set_speech_label(const QString& text) {
    main_window_.speech()->setText(text);
}

void MainTransportView::clear_face() {
    main_window_.face()->clear();
}

// Hiding the knob also disables the bar, so the bar takes no mouse presses while no knob shows the
// position.
void MainTransportView::show_seek_knob(bool shown) {
    main_window_.seek_knob()->setVisible(shown);
    main_window_.seek_bar()->setEnabled(shown);
}

// Any button other than Next is shown on the Previous button.
void MainTrackView::show_button_picture(TrackButtonsView::Button button, int index) {
    main_window_
        .button(button == TrackButtonsView::Button::Next ? qub::Button::Next
                                                         : qub::Button::Previous)
        ->show_picture(index);
}

void MainTrackView::show_repeat_picture(int index) {
    main_window_.button(qub::Button::Repeat)->show_picture(index);
}

// Only the item matching the mode is checked; a mode outside the three leaves all three unchecked.
void MainTrackView::show_repeat_mode(const QString& tooltip, RepeatMode checked) {
    main_window_.button(qub::Button::Repeat)->setToolTip(tooltip);
    menus_.repeat_off->setChecked(checked == RepeatMode::Normal);
    menus_.repeat_one->setChecked(checked == RepeatMode::OneTrack);
    menus_.repeat_all->setChecked(checked == RepeatMode::AllTracks);
}

int MainSeekView::bar_width() const {
    return main_window_.seek_bar()->width();
}

int MainSeekView::knob_width() const {
    return main_window_.seek_knob()->width();
}

int MainSeekView::knob_left() const {
    return main_window_.seek_knob()->x();
}

// Only the horizontal position changes; the knob keeps its current y.
void MainSeekView::set_knob_left(int x) {
    main_window_.seek_knob()->move(x, main_window_.seek_knob()->y());
}

void MainSeekView::show_knob_picture(int index) {
    main_window_.seek_knob()->show_picture(index);
}

void MainSeekView::show_wind_picture(WindButton button, int index) {
    main_window_
        .button(button == WindButton::Rewind ? qub::Button::Rewind : qub::Button::FastForward)
        ->show_picture(index);
}

} // namespace qub
