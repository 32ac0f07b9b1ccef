#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

namespace qub {

// How a setting of the clock ended.
enum class ClockSetting {
    Set,
    NotPermitted, // the process may not set the clock, and the time service refused too
    Failed,
};

// The computer's UTC clock, read and moved to the microsecond. Setting it is a privileged
// operation: the program goes through this interface only, and tests put a fake in.
class SystemClock {
public:
    virtual ~SystemClock() = default;

    // Microseconds since 1970-01-01 00:00 UTC; nothing when the clock cannot be read.
    virtual std::optional<qint64> utc_us() const = 0;
    std::optional<qint64> utc_ms() const {
        const std::optional<qint64> us = utc_us();
        return us ? std::optional<qint64>(*us / 1000) : std::nullopt;
    }

    // Moves the clock by offset_us (forward when positive) and calls `done` with the outcome,
    // either before returning or later from the event loop (when the system has to ask the
    // user first). The caller makes sure that `done` still has something to report to.
    virtual void move_by(qint64 offset_us, std::function<void(ClockSetting)> done) = 0;
};

// The real clock: clock_settime where the process may set the time, otherwise the desktop's
// time service on the system bus (systemd-timedated, which asks polkit for the right).
SystemClock& real_system_clock();

} // namespace qub
