/*
 * Between device readings the answer is the last reading plus the elapsed clock time, capped at
 * the track length. A new command count, a reading older than kReadEveryMs, or motion not yet
 * confirmed forces a real reading.
 */
#include "info/position_estimate.h"

#include "common/time_source.h"

#include <algorithm>

namespace qub {

PositionEstimate::PositionEstimate(TimeSource& time, PositionDevice& device)
    : time_(time), device_(device) {}

qint64 PositionEstimate::position_ms() {
    const qint64 now = time_.now_ms();
    const quint64 commands = device_.commands();
    const bool same_run = read_once_ && commands == commands_;
    if (same_run && moving_ && now - read_at_ < kReadEveryMs) {
        qint64 estimate = reading_ + (now - read_at_);
        if (const qint64 length = device_.track_length(); length > 0)
            estimate = std::min(estimate, length);
        answered_ = std::max(answered_, estimate);
        return answered_;
    }
    const qint64 reading = device_.read_position();
    // A new run starts as not moving, so every call asks the device until a second reading comes
    // out above the first.
    moving_ = same_run && reading > reading_;
    answered_ = same_run ? std::max(answered_, reading) : reading;
    read_once_ = true;
    commands_ = commands;
    read_at_ = now;
    reading_ = reading;
    return answered_;
}

} // namespace qub
