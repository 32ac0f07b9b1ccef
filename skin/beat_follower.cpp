/*
 * Queues the stream times of the beats the engine reports and, on a timer, drops those the
 * playback position has reached, applying the beat face once per batch. A zero-delay timer moves
 * the first check out of the engine's callback; later checks are timed to the next queued beat.
 */
#include "skin/beat_follower.h"

#include "common/player_state.h"
#include "common/time_source.h"
#include "skin/face_animator.h"
#include "skin/skin_loader.h"

namespace qub {

namespace {
constexpr qint64 kOnTimeMs = 5; // a beat this close is shown now
} // namespace

BeatFollower::BeatFollower(MediaEngine& engine, FaceAnimator& face, const PlayerState& state,
                           const SkinTables& skin, TimeSource& time)
    : engine_(engine), face_(face), state_(state), skin_(skin), due_(time.make_timer()) {
    due_->set_callback([this] { beat_due(); });
}

BeatFollower::~BeatFollower() {
    if (enabled_)
        engine_.listen_to_beats(nullptr);
}

void BeatFollower::set_enabled(bool on) {
    enabled_ = on;
    engine_.listen_to_beats(on ? this : nullptr);
    // Beats queued under the old setting would otherwise fire after the switch.
    pending_.clear();
    due_->stop();
}

void BeatFollower::beat(qint64 at_ms) {
    if (state_.playback.play_state != PlayState::Playing || skin_.beat_face.isEmpty()) {
        pending_.clear();
        return;
    }
    pending_.push_back(at_ms);
    // The engine is in the middle of its messages: the position is asked afterwards.
    if (!due_->is_active())
        due_->start_once(0);
}

void BeatFollower::beat_due() {
    if (pending_.empty() || state_.playback.play_state != PlayState::Playing)
        return;
    const qint64 heard = engine_.position_ms() + kOnTimeMs;
    bool due = false;
    while (!pending_.empty() && pending_.front() <= heard) {
        pending_.pop_front();
        due = true;
    }
    if (!pending_.empty())
        due_->start_once(int(pending_.front() - heard + kOnTimeMs));
    if (due && !state_.speech.busy)
        face_.apply_beat(skin_.beat_face);
}

} // namespace qub
