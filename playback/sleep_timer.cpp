/*
 * Counts down the chosen minutes on one timer, then a second timer lowers the stream volume every
 * 100 ms over ten seconds, stops playback and restores the volume.
 */
#include "playback/sleep_timer.h"

#include "common/time_source.h"

namespace qub {

SleepTimer::SleepTimer(TimeSource& time, SleepTimerPort& port)
    : port_(port), countdown_(time.make_timer()), fade_(time.make_timer()) {
    countdown_->set_callback([this] { run_out(); });
    fade_->set_callback([this] { fade_step(); });
}

SleepTimer::~SleepTimer() = default;

void SleepTimer::set_minutes(int minutes) {
    countdown_->stop();
    // Cancelling during a fade brings the volume back.
    if (fading()) {
        fade_->stop();
        fade_ms_ = -1;
        port_.set_stream_volume(1.0);
    }
    minutes_ = minutes > 0 ? minutes : 0;
    if (minutes_ > 0)
        countdown_->start_once(minutes_ * 60000);
}

void SleepTimer::run_out() {
    port_.say_good_night();
    fade_ms_ = 0;
    fade_->start(kFadeStepMs);
}

void SleepTimer::fade_step() {
    fade_ms_ += kFadeStepMs;
    // At 5000 ms the volume is 0.5; the hundredth step reaches 10000 and ends the fade.
    if (fade_ms_ < kFadeMs) {
        port_.set_stream_volume(1.0 - double(fade_ms_) / kFadeMs);
        return;
    }
    fade_->stop();
    fade_ms_ = -1;
    minutes_ = 0;
    port_.set_stream_volume(0.0);
    port_.stop_playback();
    port_.set_stream_volume(1.0);
    port_.timer_ended();
}

} // namespace qub
