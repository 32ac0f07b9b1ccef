#include "skin/speech_writer.h"

namespace qub {

SpeechWriter::SpeechWriter(PlayerState& state, TimeSource& time, SpeechView& view, SpeechHost& host)
    : state_(state), view_(view), host_(host), timer_(time.make_timer()) {
    timer_->set_callback([this] { step(); });
}

void SpeechWriter::speak(const QString& text) {
    state_.speech.text = text;
    state_.speech.position = 0;
    if (!state_.speech.busy)
        bunm();
}

void SpeechWriter::prepare(const QString& text) {
    state_.speech.text = text;
    state_.speech.position = 0;
    state_.speech.busy = false;
}

void SpeechWriter::bunm() {
    state_.speech.busy = true;
    if (!timer_->is_active())
        step();
}

void SpeechWriter::step() {
    const QString& text = state_.speech.text;
    // The scratch copy of a file that failed to open is kept while the error line is said.
    if (text != state_.skin.event_texts[kEventError])
        host_.delete_scratch();
    const int length = static_cast<int>(text.size());
    if (host_.instant())
        state_.speech.position = length;
    ++state_.speech.position;
    view_.show_speech(text.left(state_.speech.position));
    if (state_.speech.position >= length) {
        timer_->stop();
        state_.speech.busy = false;
    } else if (!timer_->is_active()) {
        timer_->start(kStepMs);
    }
}

} // namespace qub
