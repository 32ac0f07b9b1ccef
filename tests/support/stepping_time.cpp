/*
 * Drives timers from a clock that moves only in advance(). Each SteppedTimer adds itself to its
 * owner's list when made and removes itself when destroyed, so advance() sees exactly the live
 * timers. advance() repeatedly fires the active timer with the earliest due time inside the span,
 * first setting the clock to that time, so each callback reads its own due time. Timers may be
 * started or stopped between firings.
 */
#include "tests/support/stepping_time.h"

#include <algorithm>
#include <limits>

namespace qub::test {

class SteppingTime::SteppedTimer final : public Timer {
public:
    explicit SteppedTimer(SteppingTime& owner) : owner_(owner) { owner_.timers_.push_back(this); }
    ~SteppedTimer() override { std::erase(owner_.timers_, this); }
    void start(int interval_ms) override { arm(interval_ms, false); }
    void start_once(int delay_ms) override { arm(delay_ms, true); }
    void stop() override { active_ = false; }
    bool is_active() const override { return active_; }
    int interval() const override { return interval_; }

    qint64 due() const { return due_; }
    // A repeating timer's next due time is set before fire(), so a callback that restarts the
    // timer overrides it. An interval of 0 steps by 1, so advance(3) fires it four times instead
    // of forever.
    void run() {
        if (once_)
            active_ = false;
        else
            due_ += std::max(interval_, 1);
        fire();
    }

private:
    void arm(int ms, bool once) {
        interval_ = ms;
        once_ = once;
        active_ = true;
        // A negative delay counts as 0.
        due_ = owner_.now_ + std::max(ms, 0);
    }
    SteppingTime& owner_;
    int interval_ = 0;
    bool once_ = false;
    bool active_ = false;
    qint64 due_ = 0;
};

std::unique_ptr<Timer> SteppingTime::make_timer() {
    return std::make_unique<SteppedTimer>(*this);
}

void SteppingTime::advance(qint64 ms) {
    const qint64 end = now_ + ms;
    for (;;) {
        SteppedTimer* next = nullptr;
        qint64 best = std::numeric_limits<qint64>::max();
        for (SteppedTimer* t : timers_) {
            // On equal due times the timer registered first wins, since only a strictly earlier
            // one replaces best.
            if (t->is_active() && t->due() <= end && t->due() < best) {
                best = t->due();
                next = t;
            }
        }
        if (!next)
            break;
        // The clock never moves backwards.
        now_ = std::max(now_, best);
        next->run();
    }
    // The clock ends at the span's end even when no timer was due.
    now_ = end;
}

} // namespace qub::test
