#include "app/transport_view.h"

#include <QLabel>

namespace qub {

void MainTransportView::show_button_picture(TransportView::Button button, int index) {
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
    form1_.seek_bar()->setEnabled(shown);
}

} // namespace qub
