#pragma once

#include "playback/media_engine.h"

#include <deque>
#include <memory>

namespace qub {

class FaceAnimator;
class Timer;
class TimeSource;
struct PlayerState;
struct SkinTables;

// Moves the character to the beat: hears the beats the engine finds and, when the sound of a
// beat is heard (the finding runs ahead of the speaker), applies the skin's beat face. Nothing
// is found while the option is off; beats that come while the player is not playing, or while
// she speaks, are passed over.
class BeatFollower final : public BeatListener {
public:
    BeatFollower(MediaEngine& engine, FaceAnimator& face, const PlayerState& state,
                 const SkinTables& skin, TimeSource& time);
    ~BeatFollower() override;

    void set_enabled(bool on); // "リズムに乗る"
    bool enabled() const { return enabled_; }

    void beat(qint64 at_ms) override;

private:
    void beat_due();

    MediaEngine& engine_;
    FaceAnimator& face_;
    const PlayerState& state_;
    const SkinTables& skin_;
    std::unique_ptr<Timer> due_;
    std::deque<qint64> pending_; // stream times of the beats found but not yet heard
    bool enabled_ = false;
};

} // namespace qub
