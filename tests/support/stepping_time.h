#pragma once

#include "common/time_source.h"

#include <vector>

namespace qub::test {

// A time source whose clock moves only when a test calls advance(). Timers due inside the
// advanced span fire in time order, each at its own due time, as the event loop would run them.
class SteppingTime final : public TimeSource {
public:
    qint64 now_ms() const override { return now_; }
    std::unique_ptr<Timer> make_timer() override;
    void advance(qint64 ms);

private:
    class SteppedTimer;
    friend class SteppedTimer;
    qint64 now_ = 0;
    std::vector<SteppedTimer*> timers_;
};

} // namespace qub::test
