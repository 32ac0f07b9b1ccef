#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

namespace qub {

// The computer's UTC clock, read with milliseconds and set to whole seconds. Setting it is a
// privileged operation: the program goes through this interface only, and tests put a fake in.
class SystemClock {
public:
    virtual ~SystemClock() = default;

    // Milliseconds since 1970-01-01 00:00 UTC; nothing when the clock cannot be read.
    virtual std::optional<qint64> utc_ms() const = 0;

    // Sets the clock to `seconds` since 1970-01-01 00:00 UTC and calls `done` with the outcome,
    // either before returning or later from the event loop (when the system has to ask the
    // user first). The caller makes sure that `done` still has something to report to.
    virtual void set_utc(qint64 seconds, std::function<void(bool ok)> done) = 0;
};

// The real clock: clock_settime where the process may set the time, otherwise the desktop's
// time service (systemd-timedated over the system bus, which asks polkit for the right).
SystemClock& real_system_clock();

} // namespace qub
