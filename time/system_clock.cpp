/*
 * Supplies the one real clock of the process. It reads CLOCK_REALTIME and moves it with
 * clock_settime, and only when that call is refused with EPERM does it hand the same offset and
 * callback to a TimeServiceClock on the system bus.
 */
#include "time/system_clock.h"

#include "time/time_service_clock.h"

#include <QLoggingCategory>
#include <cerrno>
#include <ctime>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcClock, "qub.time.clock")

class RealSystemClock final : public SystemClock {
public:
    std::optional<qint64> utc_us() const override { return read_utc_us(); }

    void move_by(qint64 offset_us, std::function<void(ClockSetting)> done) override {
        const std::optional<qint64> now = read_utc_us();
        if (!now) {
            done(ClockSetting::Failed);
            return;
        }
        // The target comes from a fresh reading, so time that passed since the offset was measured
        // is kept.
        const qint64 target = *now + offset_us;
        const timespec when{static_cast<time_t>(target / 1000000),
                            static_cast<long>(target % 1000000) * 1000};
        if (clock_settime(CLOCK_REALTIME, &when) == 0) {
            done(ClockSetting::Set);
            return;
        }
        // Only EPERM goes on to the time service; any other error is reported as Failed.
        if (errno != EPERM) {
            qCWarning(lcClock) << "clock_settime failed, errno" << errno;
            done(ClockSetting::Failed);
            return;
        }
        service_.move_by(offset_us, std::move(done));
    }

private:
    TimeServiceClock service_{QDBusConnection::systemBus()};
};
} // namespace

SystemClock& real_system_clock() {
    // Built on first use and shared by every caller.
    static RealSystemClock clock;
    return clock;
}

} // namespace qub
