/*
 * Maps the transport, track-button and seek-bar view interfaces onto Form1's widgets and the
 * pop-up menus. Each method turns its enum into a qub::Button and forwards a picture index, text
 * or geometry. None of the three classes keeps state beyond the references it was built with.
 */
#include "app/transport_view.h"

#include <QLabel>

namespace qub {

void MainTransportView::show_button_picture(TransportView::Button button, int index) {
    // Next, and any value the switch does not list, falls through to tugib after the switch.
    const auto which = [button] {
        switch (button) {
        case TransportView::Button::Play:
            return qub::Button::playb;
        case TransportView::Button::Pause:
            return qub::Button::pauseb;
        case TransportView::Button::Stop:
            return qub::Button::stopb;
        case TransportView::Button::Next:
            break;
        }
        return qub::Button::tugib;
    }();
    form1_.button(which)->show_picture(index);
}

void MainTransportView::set_time_display(const QString& text) {
    form1_.number()->setText(text);
}

void MainTransportView::set_speech_label(const QString& text) {
    form1_.speech()->setText(text);
}

void MainTransportView::clear_face() {
    form1_.face()->clear();
}

void MainTransportView::show_seek_knob(bool shown) {
    form1_.seek_knob()->setVisible(shown);
    // Hiding the knob also disables the bar, so the bar takes clicks only while the knob shows.
    form1_.seek_bar()->setEnabled(shown);
}

void MainTrackView::show_button_picture(TrackButtonsView::Button button, int index) {
    form1_
        .button(button == TrackButtonsView::Button::Next ? qub::Button::tugib : qub::Button::maeb)
        ->show_picture(index);
}

void MainTrackView::show_repeat_picture(int index) {
    form1_.button(qub::Button::repb)->show_picture(index);
}

void MainTrackView::show_repeat_mode(const QString& tooltip, RepeatMode checked) {
    form1_.button(qub::Button::repb)->setToolTip(tooltip);
    // Each menu item's check follows the mode, so the menu agrees with the tooltip set on the
    // repeat button.
    menus_.repeat_off->setChecked(checked == RepeatMode::Normal);
    menus_.repeat_one->setChecked(checked == RepeatMode::OneTrack);
    menus_.repeat_all->setChecked(checked == RepeatMode::AllTracks);
}

int MainSeekView::bar_width() const {
    return form1_.seek_bar()->width();
}

int MainSeekView::knob_width() const {
    return form1_.seek_knob()->width();
}

int MainSeekView::knob_left() const {
    return form1_.seek_knob()->x();
}

void MainSeekView::set_knob_left(int x) {
    // Only the x position changes; the knob keeps its current y inside the bar.
    form1_.seek_knob()->move(x, form1_.seek_knob()->y());
}

void MainSeekView::show_knob_picture(int index) {
    form1_.seek_knob()->show_picture(index);
}

void MainSeekView::show_wind_picture(WindButton button, int index) {
    // Any value but Rewind is taken as the forward button susumib.
    form1_.button(button == WindButton::Rewind ? qub::Button::modosib : qub::Button::susumib)
        ->show_picture(index);
}

} // namespace qub
