#pragma once

#include "common/player_state.h"
#include "playback/transport.h"

#include <QStringList>
#include <map>

namespace qub::test {

// The transport's view, keeping what it was last told.
class RecordingView final : public TransportView {
public:
    void show_button_picture(Button button, int index) override { pictures[button] = index; }
    void set_time_display(const QString& text) override { time_display = text; }
    void set_speech_label(const QString& text) override { speech_label = text; }
    void clear_face() override { ++face_clears; }
    void show_seek_knob(bool shown) override { knob_shown = shown; }

    std::map<Button, int> pictures;
    QString time_display;
    QString speech_label;
    int face_clears = 0;
    bool knob_shown = false;
};

// The skin's faces and lines for the transport events.
inline void use_test_skin(PlayerState& state) {
    using namespace Qt::StringLiterals;
    state.skin.event_faces = {u"9"_s, u"1"_s, u"2"_s, u"3"_s};
    state.skin.event_texts = {u"読めないよ"_s, u"が始まるよ"_s, u"ちょっと休憩"_s, u"おしまい"_s};
}

} // namespace qub::test
