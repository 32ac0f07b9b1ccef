#pragma once

#include "time/system_clock.h"

#include <QDBusConnection>

namespace qub {

// The clock as the desktop's time service (org.freedesktop.timedate1) reads and moves it: read
// locally, moved by the service on the given bus with a relative SetTime, which lets polkit ask
// the user for the right. A refusal for want of that right, or no service at all, is
// NotPermitted.
class TimeServiceClock final : public SystemClock {
public:
    explicit TimeServiceClock(QDBusConnection bus) : bus_(std::move(bus)) {}

    std::optional<qint64> utc_us() const override;
    void move_by(qint64 offset_us, std::function<void(ClockSetting)> done) override;

private:
    QDBusConnection bus_;
};

// The computer's UTC clock in microseconds; nothing when it cannot be read.
std::optional<qint64> read_utc_us();

} // namespace qub
