#include "time/system_clock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <cerrno>
#include <ctime>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcClock, "qub.time.clock")

// Long enough for the user to answer the desktop's password prompt.
constexpr int kTimeServiceTimeoutMs = 120000;

class RealSystemClock final : public SystemClock {
public:
    std::optional<qint64> utc_ms() const override {
        timespec now{};
        if (clock_gettime(CLOCK_REALTIME, &now) != 0)
            return std::nullopt;
        return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    void set_utc(qint64 seconds, std::function<void(bool)> done) override {
        const timespec target{static_cast<time_t>(seconds), 0};
        if (clock_settime(CLOCK_REALTIME, &target) == 0) {
            done(true);
            return;
        }
        if (errno != EPERM) {
            qCWarning(lcClock) << "clock_settime failed, errno" << errno;
            done(false);
            return;
        }
        ask_time_service(seconds, std::move(done));
    }

private:
    static void ask_time_service(qint64 seconds, std::function<void(bool)> done) {
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected()) {
            qCWarning(lcClock) << "no system bus to ask for the clock";
            done(false);
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
            QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
        // usec_utc, relative, interactive (polkit may ask the user)
        call << static_cast<qint64>(seconds * 1000000) << false << true;
        auto* watcher =
            new QDBusPendingCallWatcher(bus.asyncCall(call, kTimeServiceTimeoutMs), nullptr);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                             const bool ok = !finished->isError();
                             if (!ok)
                                 qCWarning(lcClock) << "time service refused:"
                                                    << finished->error().message();
                             finished->deleteLater();
                             done(ok);
                         });
    }
};
} // namespace

SystemClock& real_system_clock() {
    static RealSystemClock clock;
    return clock;
}

} // namespace qub
