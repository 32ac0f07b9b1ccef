#include "playback/seek_bar.h"

#include "common/numbers.h"
#include "common/player_state.h"
#include "common/time_source.h"
#include "playback/media_ops.h"
#include "playback/player_ports.h"
#include "playback/track_change.h"

#include <algorithm>
#include <cmath>

namespace qub {

namespace {

using WindButton = SeekBarView::WindButton;

constexpr qint64 kSlowStepMs = 1000;
constexpr qint64 kFastStepMs = 2000;
// Where winding back past the start of a track goes on: this far before the end of the track
// that is loaded then.
constexpr qint64 kBeforeEndMs = 1000;

} // namespace

double seek_bar_scale_width(qint64 length, int bar_width, int knob_width) {
    if (length <= 0 || bar_width <= 0)
        return 0;
    const double knob_units = double(knob_width) * double(length) / bar_width;
    return double(length) + knob_units + 16;
}

SeekBar::SeekBar(MediaOps& ops, PlaybackState& playback, const TrackInfoState& info,
                 LyricsPort& lyrics, TrackChange& tracks, SeekBarView& view, TimeSource& time)
    : ops_(ops), playback_(playback), info_(info), lyrics_(lyrics), tracks_(tracks), view_(view),
      wind_timer_(time.make_timer()) {
    wind_timer_->set_callback([this] { wind_tick(); });
}

SeekBar::~SeekBar() = default;

void SeekBar::set_scale() {
    scale_width_ =
        seek_bar_scale_width(playback_.track_length, view_.bar_width(), view_.knob_width());
}

double SeekBar::units_per_pixel() const {
    const int bar = view_.bar_width();
    return scale_width_ > 0 && bar > 0 ? scale_width_ / bar : 1.0;
}

void SeekBar::reset() {
    view_.set_knob_left(0);
    set_scale();
}

int SeekBar::knob_pixel(qint64 position) const {
    const int last = std::max(0, view_.bar_width() - view_.knob_width());
    // The nearest pixel: a knob left at a pixel stays there when the play timer next places it
    // by the position that the drag's release sought.
    const qint64 x = nearest_int(double(position) / units_per_pixel());
    return int(std::clamp<qint64>(x, 0, last));
}

void SeekBar::move_knob(qint64 position) {
    view_.set_knob_left(knob_pixel(position));
}

void SeekBar::bar_press(Qt::MouseButton button, double x) {
    if (button != Qt::LeftButton || !playing_or_paused(playback_.play_state))
        return;
    const double units = units_per_pixel();
    const qint64 at = nearest_int(x * units);
    const double knob = view_.knob_width() * units;
    // A target below 0 goes out as it is; the device refuses it and nothing moves.
    ops_.media_seek(at - qint64(std::floor(knob / 2)));
    rewind_release(Qt::LeftButton);
}

void SeekBar::seek_to(qint64 position) {
    if (!playing_or_paused(playback_.play_state))
        return;
    ops_.media_seek(position);
    rewind_release(Qt::LeftButton);
}

void SeekBar::knob_press(Qt::MouseButton button, int x) {
    if (button != Qt::LeftButton)
        return;
    grab_offset_ = x;
    view_.show_knob_picture(1);
    playback_.seek_drag_flag = true;
}

void SeekBar::knob_move(Qt::MouseButtons buttons, int x) {
    if (!(buttons & Qt::LeftButton))
        return;
    const int last = std::max(0, view_.bar_width() - view_.knob_width());
    view_.set_knob_left(std::clamp(view_.knob_left() - grab_offset_ + x, 0, last));
}

void SeekBar::knob_release(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    set_scale();
    const double position = view_.knob_left() * units_per_pixel();
    ops_.media_seek(qint64(std::floor(position)));
    rewind_release(Qt::LeftButton);
    view_.show_knob_picture(0);
    playback_.seek_drag_flag = false;
}

void SeekBar::wind_press(WindButton button, Qt::MouseButton mouse, qint64 step) {
    if (mouse != Qt::LeftButton || !playing_or_paused(playback_.play_state))
        return;
    view_.show_wind_picture(button, 1);
    ops_.media_pause();
    wind_step_ = step;
    if (!wind_timer_->is_active())
        wind_timer_->start(wind_interval_);
}

void SeekBar::rewind_press(Qt::MouseButton button) {
    wind_press(WindButton::Rewind, button, -kSlowStepMs);
}

void SeekBar::fast_forward_press(Qt::MouseButton button) {
    wind_press(WindButton::FastForward, button, kSlowStepMs);
}

void SeekBar::wind_tick() {
    if (wind_count_ >= kSlowTicks) {
        wind_interval_ = kFastWindMs;
        if (wind_timer_->interval() != kFastWindMs)
            wind_timer_->start(kFastWindMs);
        wind_step_ = wind_step_ <= 0 ? -kFastStepMs : kFastStepMs;
    } else {
        ++wind_count_;
    }
    const qint64 target = ops_.media_position() + wind_step_;
    ops_.media_seek(target);
    if (wind_step_ > 0) {
        if (target >= ops_.media_length())
            tracks_.next_release(Qt::LeftButton);
    } else if (target <= 0) {
        // On the first entry this loads the last; with a single file nothing changes and the
        // same file goes on from near its end.
        tracks_.previous_release(Qt::LeftButton);
        ops_.media_seek(ops_.media_length() - kBeforeEndMs);
    }
}

// A release always ends the winding, even when the player has stopped meanwhile (a track
// that failed to load on the way, the end of a single file): the wind timer would otherwise
// go on moving the position with the button up. False for another button than the left.
bool SeekBar::wind_release(WindButton button, Qt::MouseButton mouse) {
    if (mouse != Qt::LeftButton)
        return false;
    view_.show_wind_picture(button, 0);
    wind_timer_->stop();
    wind_count_ = 0;
    wind_interval_ = kWindMs;
    if (playback_.play_state == PlayState::Playing)
        ops_.media_play();
    return true;
}

void SeekBar::fast_forward_release(Qt::MouseButton button) {
    wind_release(WindButton::FastForward, button);
}

// Also the resume step after a jump by the bar or the knob.
void SeekBar::rewind_release(Qt::MouseButton button) {
    if (!wind_release(WindButton::Rewind, button) || !playing_or_paused(playback_.play_state) ||
        !info_.lyrics_window_shown)
        return;
    // The lyrics start over at the new place.
    lyrics_.set_resync_flag();
    lyrics_.load_lyrics();
}

} // namespace qub
