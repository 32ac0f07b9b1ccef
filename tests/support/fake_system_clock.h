#pragma once

#include "time/system_clock.h"

#include <QDateTime>
#include <vector>

namespace qub::test {

// A clock that never touches the computer's: it reads a base clock (the real one unless told
// otherwise) shifted by whatever was last set, and records every setting.
class FakeSystemClock final : public SystemClock {
public:
    FakeSystemClock() : FakeSystemClock([] { return QDateTime::currentMSecsSinceEpoch(); }) {}
    explicit FakeSystemClock(std::function<qint64()> base) : base_(std::move(base)) {}

    std::optional<qint64> utc_ms() const override {
        if (!readable)
            return std::nullopt;
        return base_() + shift_;
    }

    void set_utc(qint64 seconds, std::function<void(bool)> done) override {
        sets.push_back(seconds);
        if (!refuse)
            shift_ = seconds * 1000 - base_();
        if (answer_later)
            pending = [done = std::move(done), ok = !refuse] { done(ok); };
        else
            done(!refuse);
    }

    std::vector<qint64> sets;  // seconds since 1970 of every setting
    bool refuse = false;       // settings fail (as without the right to set the clock)
    bool readable = true;      // reading fails when false
    bool answer_later = false; // settings answer when the test calls pending()
    std::function<void()> pending;

private:
    std::function<qint64()> base_;
    qint64 shift_ = 0;
};

} // namespace qub::test
