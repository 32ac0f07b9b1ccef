#pragma once

#include "playback/beat_finder.h"
#include "playback/media_engine.h"

#include <deque>
#include <memory>

namespace qub {

class FaceAnimator;
class Timer;
class TimeSource;
struct PlayerState;
struct SkinTables;

// Moves the character to the beat: hears the low band of what plays, finds its beats and, when
// the sound of a beat is heard (the measuring runs ahead of the speaker), applies the skin's
// beat face. Nothing is measured while the option is off; windows that come while the player
// is not playing, or while she speaks, are passed over.
class BeatHost final : public LowBandListener {
public:
    BeatHost(MediaEngine& engine, FaceAnimator& face, const PlayerState& state,
             const SkinTables& skin, TimeSource& time);
    ~BeatHost() override;

    void set_enabled(bool on); // "リズムに乗る"
    bool enabled() const { return enabled_; }

    void low_band(qint64 window_ms, double level_db) override;

private:
    void beat_due();

    MediaEngine& engine_;
    FaceAnimator& face_;
    const PlayerState& state_;
    const SkinTables& skin_;
    std::unique_ptr<Timer> due_;
    BeatFinder finder_;
    std::deque<qint64> pending_; // stream times of the beats found but not yet heard
    bool enabled_ = false;
    bool hearing_ = false; // the last window came while playing
};

} // namespace qub
