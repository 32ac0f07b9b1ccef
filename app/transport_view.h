#pragma once

#include "app/form1.h"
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

} // namespace qub
