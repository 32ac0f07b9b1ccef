/*
 * Plays the skin's face animations with two timers that take turns: the frame timer shows a
 * sequence's frames at its interval, then the pause timer counts ticks until the sequence's pause
 * is over and restarts the frames. frame_counter_ is shared, counting frames in one phase and
 * pause ticks in the other. Event faces set event_face_running_, which keeps beat faces off until
 * a sequence's last frame or an empty sequence clears it.
 */
#include "skin/face_animator.h"

#include "common/numbers.h"
#include "skin/face_value.h"
#include "skin/random_source.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcFace, "qub.skin.face")

namespace qub {

namespace {
constexpr QStringView kRandomPause = u"rnd";
} // namespace

FaceAnimator::FaceAnimator(TimeSource& time, FaceView& view, RandomSource& random)
    : view_(view), random_(random), anime_(time.make_timer()), anime_tim_(time.make_timer()) {
    anime_->set_callback([this] { frame_tick(); });
    anime_tim_->set_callback([this] { pause_tick(); });
}

const FaceAnimator::Sequence& FaceAnimator::sequence_at(int sequence) const {
    // Face values may name any number; those outside the table behave as undefined sequences.
    static const Sequence kUndefined;
    if (sequence < 0 || sequence >= kSequenceCount)
        return kUndefined;
    return sequences_[static_cast<std::size_t>(sequence)];
}

void FaceAnimator::reset() {
    for (Sequence& s : sequences_)
        s.frame_count = 0;
    set_anime(false);
    anime_tim_->stop();
    view_.forget_frames();
    event_face_running_ = false;
}

int FaceAnimator::random_below(double n) {
    // Floors the draw times n and clamps into int's range so the cast cannot overflow for a large
    // n.
    const double value = std::floor(random_.next_unit() * n);
    return static_cast<int>(std::clamp<double>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

void FaceAnimator::define_sequence(const AnimeDirective& anime) {
    if (anime.sequence < 0 || anime.sequence >= kSequenceCount)
        return;
    Sequence& s = sequences_[static_cast<std::size_t>(anime.sequence)];
    s.frame_count = anime.frame_count;
    s.interval = anime.interval;
    s.pause_rule = anime.pause_rule;
    s.frames.clear();
    for (const SkinFileRef& frame : anime.frames)
        s.frames.append(frame.path);
    if (s.pause_rule.startsWith(kRandomPause)) {
        // The first pause takes two draws, which favours short first pauses.
        s.pause = random_below(random_below(leading_number(QStringView(s.pause_rule).sliced(3))));
    } else {
        s.pause = whole_int(s.pause_rule);
    }
    frame_counter_ = 0;
}

void FaceAnimator::start() {
    frame_interval_ms_ = sequence_at(animation_sequence_).interval;
    // Animation begins in the pause phase; the frames start once the pause ticks run out.
    anime_tim_->start(kPauseTickMs);
}

void FaceAnimator::set_anime(bool enabled) {
    // The requested state is kept even when an interval of 0 or less leaves the timer stopped;
    // apply_beat reads it.
    frame_timer_on_ = enabled;
    if (enabled && frame_interval_ms_ > 0)
        anime_->start(frame_interval_ms_);
    else
        anime_->stop();
}

void FaceAnimator::frame_tick() {
    if (sequence_at(animation_sequence_).frame_count < 1) {
        // Nothing to show (an interval left from an earlier skin): the face rests.
        set_anime(false);
        return;
    }
    Sequence& s = sequences_[static_cast<std::size_t>(animation_sequence_)];
    const qint64 f = ++frame_counter_;
    // Frame numbers past the file list show an empty name.
    view_.show_frame_file(f <= s.frames.size() ? s.frames[f - 1] : QString());
    if (f < s.frame_count)
        return;
    event_face_running_ = false;
    if (s.pause_rule.startsWith(kRandomPause))
        s.pause = random_below(leading_number(QStringView(s.pause_rule).sliced(3)));
    frame_counter_ = 0;
    // With a pause of 0 or less the frame timer keeps running and the sequence loops from its
    // first frame.
    if (s.pause > 0) {
        set_anime(false);
        anime_tim_->start(kPauseTickMs);
    }
}

void FaceAnimator::pause_tick() {
    ++frame_counter_;
    // A pause of 0 or less ends on the first tick.
    if (frame_counter_ < sequence_at(animation_sequence_).pause)
        return;
    frame_counter_ = 0;
    anime_tim_->stop();
    set_anime(true);
    const Sequence& s = sequence_at(animation_sequence_);
    if (s.frame_count < 1 || s.interval <= 0)
        event_face_running_ = false; // a sequence without frames ends at once
}

void FaceAnimator::switch_to(SwitchMode mode) {
    int wait = animation_wait_;
    if (mode == SwitchMode::IfRunning) {
        if (!frame_timer_on_ && !anime_tim_->is_active())
            return;
        wait = kSwitchWait;
    }
    set_anime(false);
    // Starts the pause phase `wait` ticks before its end: pause 20 and wait 3 give 17, so the
    // third tick reaches 20. Widening before the subtraction keeps an extreme pause from
    // overflowing int.
    frame_counter_ = qint64{sequence_at(animation_sequence_).pause} - wait;
    anime_tim_->start(kPauseTickMs);
}

void FaceAnimator::show_face(int number) {
    if (number < 0 || number > face_picture_count_) {
        qCWarning(lcFace) << "face picture" << number << "does not exist";
        return;
    }
    view_.show_face_picture(number);
}

void FaceAnimator::apply_face_value(QStringView value, SwitchMode mode) {
    const FaceValue face = parse_face_value(value);
    event_face_running_ = true;
    if (face.sequence) {
        // An out-of-range number is still stored; sequence_at then treats it as undefined.
        if (*face.sequence < 0 || *face.sequence >= kSequenceCount)
            qCWarning(lcFace) << "face value" << value << "names a sequence outside 0 to 99";
        animation_sequence_ = *face.sequence;
        switch_to(mode);
        if (face.picture)
            show_face(*face.picture);
        // Set after switch_to so the frame timer started when the pause ends runs at the new
        // sequence's interval.
        frame_interval_ms_ = sequence_at(animation_sequence_).interval;
    } else if (face.picture) {
        show_face(*face.picture);
        set_anime(false);
        anime_tim_->stop();
    }
}

void FaceAnimator::apply_beat(QStringView value) {
    // Beats give way to a running event face and do nothing while both timers are stopped, as
    // after a picture-only face.
    if (event_face_running_ || (!frame_timer_on_ && !anime_tim_->is_active()))
        return;
    const FaceValue face = parse_face_value(value);
    if (face.picture)
        show_face(*face.picture);
    if (!face.sequence) {
        if (face.picture) {
            set_anime(false);
            anime_tim_->stop();
        }
        return;
    }
    anime_tim_->stop();
    animation_sequence_ = *face.sequence;
    frame_interval_ms_ = sequence_at(animation_sequence_).interval;
    frame_counter_ = 0;
    set_anime(true);
    if (frame_interval_ms_ > 0)
        frame_tick(); // the first frame falls on the beat
}

} // namespace qub
