/*
 * Types the shared speech text into the view one character per timer tick. write_line marks the
 * writer busy and takes a first step at once. Each step restarts the timer until the whole text
 * shows, then stops it and clears busy.
 */
#include "skin/speech_writer.h"

namespace qub {

SpeechWriter::SpeechWriter(SpeechState& speech, const SkinState& skin, TimeSource& time,
                           SpeechView& view, SpeechPort& port)
    : speech_(speech), skin_(skin), view_(view), port_(port), timer_(time.make_timer()) {
    timer_->set_callback([this] { step(); });
}

void SpeechWriter::speak(const QString& text) {
    speech_.text = text;
    speech_.position = 0;
    // While the writer is busy, the running timer takes up the new text at its next step.
    if (!speech_.busy)
        write_line();
}

void SpeechWriter::prepare(const QString& text) {
    speech_.text = text;
    speech_.position = 0;
    speech_.busy = false;
}

void SpeechWriter::write_line() {
    speech_.busy = true;
    if (!timer_->is_active())
        step();
}

void SpeechWriter::step() {
    const QString& text = speech_.text;
    // The scratch copy of a file that failed to open is kept while the error line is said.
    if (text != skin_.event_texts[kEventError])
        port_.delete_scratch();
    const int length = static_cast<int>(text.size());
    // The increment below then passes the length, so left() shows the whole text and the first
    // step ends the line.
    if (port_.instant())
        speech_.position = length;
    ++speech_.position;
    view_.show_speech(text.left(speech_.position));
    if (speech_.position >= length) {
        timer_->stop();
        speech_.busy = false;
    } else if (!timer_->is_active()) {
        timer_->start(kStepMs);
    }
}

} // namespace qub
