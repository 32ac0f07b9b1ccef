#pragma once

#include "time/system_clock.h"

#include <QDateTime>
#include <vector>

namespace qub::test {

// A clock that never touches the computer's: it reads a base clock in milliseconds (the real one
// unless told otherwise) moved by whatever was set, and records every move.
class FakeSystemClock final : public SystemClock {
public:
    FakeSystemClock() : FakeSystemClock([] { return QDateTime::currentMSecsSinceEpoch(); }) {}
    explicit FakeSystemClock(std::function<qint64()> base_ms) : base_ms_(std::move(base_ms)) {}

    std::optional<qint64> utc_us() const override {
        if (!readable)
            return std::nullopt;
        return base_ms_() * 1000 + shift_us_;
    }

    void move_by(qint64 offset_us, std::function<void(ClockSetting)> done) override {
        moves.push_back(offset_us);
        if (outcome == ClockSetting::Set)
            shift_us_ += offset_us;
        if (answer_later)
            pending = [done = std::move(done), outcome = outcome] { done(outcome); };
        else
            done(outcome);
    }

    std::vector<qint64> moves;                // microseconds of every move asked for
    ClockSetting outcome = ClockSetting::Set; // how moves end
    bool readable = true;                     // reading fails when false
    bool answer_later = false;                // moves answer when the test calls pending()
    std::function<void()> pending;

private:
    std::function<qint64()> base_ms_;
    qint64 shift_us_ = 0;
};

} // namespace qub::test
