#include "playback/beat_finder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qub {

namespace {
constexpr double kAverageMs = 1000;   // time constant of the recent average
constexpr double kOnsetRatio = 2.0;   // an onset has at least twice the recent mean power
constexpr double kFloorDb = -50;      // quieter windows are silence
constexpr qint64 kHistoryMs = 6000;   // onsets the tempo is found from
constexpr qint64 kShortestBeat = 300; // 200 bpm
constexpr qint64 kLongestBeat = 1500; // 40 bpm
constexpr qint64 kCarryMs = 4000;     // beats go on this long after the last onset
constexpr qint64 kLateMs = 60;        // a beat of the tempo waits this long for its onset
constexpr qint64 kJumpMs = 1000;      // a larger step of the stream time is a seek

double power_of(double db) {
    return std::pow(10.0, db / 10.0);
}
} // namespace

void BeatFinder::reset() {
    *this = BeatFinder();
}

double BeatFinder::tempo_bpm() const {
    return period_ > 0 ? 60000.0 / double(period_) : 0.0;
}

std::optional<qint64> BeatFinder::feed(qint64 window_ms, double level_db) {
    if (last_window_ && (window_ms <= *last_window_ || window_ms - *last_window_ > kJumpMs))
        reset();
    const double power = power_of(level_db);
    if (!last_window_) {
        // The first window sets the average: a sound that is already there is no onset.
        last_window_ = window_ms;
        average_ = power;
        return std::nullopt;
    }
    const double step = double(window_ms - *last_window_);
    last_window_ = window_ms;
    const bool above = level_db > kFloorDb && power > kOnsetRatio * average_;
    const bool onset = above && !above_;
    above_ = above;
    average_ += (power - average_) * (1.0 - std::exp(-step / kAverageMs));

    while (!onsets_.empty() && window_ms - onsets_.front() > kHistoryMs)
        onsets_.pop_front();
    if (onset) {
        onsets_.push_back(window_ms);
        update_period();
        return onset_beat(window_ms);
    }
    return carried_beat(window_ms);
}

// An onset is a beat unless the tempo says a beat was just given (an off-beat hit).
std::optional<qint64> BeatFinder::onset_beat(qint64 at) {
    if (last_beat_ && period_ > 0 && at - *last_beat_ < period_ * 6 / 10)
        return std::nullopt;
    last_beat_ = at;
    return at;
}

std::optional<qint64> BeatFinder::carried_beat(qint64 at) {
    if (period_ == 0 || !last_beat_)
        return std::nullopt;
    if (onsets_.empty() || at - onsets_.back() > kCarryMs) {
        period_ = 0; // the music has gone quiet for longer than a pause in it
        return std::nullopt;
    }
    const qint64 due = *last_beat_ + period_;
    if (at < due + kLateMs)
        return std::nullopt;
    last_beat_ = due;
    return due;
}

// The middle of the plausible intervals between recent onsets, once at least two of them agree
// with it; a missed onset (a double interval) does not move the middle far.
void BeatFinder::update_period() {
    std::vector<qint64> intervals;
    for (std::size_t i = 1; i < onsets_.size(); ++i) {
        const qint64 interval = onsets_[i] - onsets_[i - 1];
        if (interval >= kShortestBeat && interval <= kLongestBeat)
            intervals.push_back(interval);
    }
    if (intervals.size() < 2) {
        period_ = 0;
        return;
    }
    std::nth_element(intervals.begin(), intervals.begin() + intervals.size() / 2,
                     intervals.end());
    const qint64 middle = intervals[intervals.size() / 2];
    const auto agreeing = std::count_if(intervals.begin(), intervals.end(), [middle](qint64 i) {
        return std::abs(i - middle) * 10 <= middle;
    });
    period_ = agreeing >= 2 ? middle : 0;
}

} // namespace qub
