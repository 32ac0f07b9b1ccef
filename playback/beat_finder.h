#pragma once

#include <QtGlobal>
#include <deque>
#include <optional>

namespace qub {

// Finds the beats of the music from the energy of its low band, measured in short windows of
// the stream that plays. Plain logic: the stream's own time is its clock, so a window sequence
// always gives the same beats.
//
// An onset is a window whose energy rises clearly above the recent average (and above a floor
// that keeps silence quiet). The tempo is the middle interval between the onsets of the last
// seconds; while it stands, a passage without onsets still gets its beats on the tempo's grid
// for a few seconds, so the character keeps moving through short quiet stretches.
class BeatFinder {
public:
    // window: the middle of the measured window in stream milliseconds; level_db: its mean
    // power in decibels (0 dB full scale). Returns the stream time of a beat that this window
    // completes, if any: an onset, or a beat of the tempo that passed without one.
    std::optional<qint64> feed(qint64 window_ms, double level_db);

    // Forgets the music heard so far (a new track, a seek, a pause).
    void reset();

    // The tempo found, in beats per minute; 0 while there is none.
    double tempo_bpm() const;

private:
    std::optional<qint64> onset_beat(qint64 at);
    std::optional<qint64> carried_beat(qint64 at);
    void update_period();

    std::optional<qint64> last_window_;
    double average_ = 0;         // recent mean power (linear)
    bool above_ = false;         // the last window was over the onset threshold
    std::deque<qint64> onsets_;  // of the last seconds
    std::optional<qint64> last_beat_;
    qint64 period_ = 0;          // ms between beats; 0 = no tempo
};

} // namespace qub
