/*
 * Moves the clock through the timedate service on D-Bus with an asynchronous relative SetTime
 * call. Its answer arrives later on the event loop and is mapped to Set, NotPermitted or Failed
 * before done is called. Reading the clock needs no service: read_utc_us calls clock_gettime
 * directly, and RealSystemClock uses it too.
 */
#include "time/time_service_clock.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <ctime>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcTimeService, "qub.time.service")

// Long enough for the user to answer the desktop's password prompt.
constexpr int kTimeServiceTimeoutMs = 120000;

// The answers of a service that will not set the clock for us, or of no service at all.
bool refused_for_want_of_right(const QString& error_name) {
    // A denied or unauthorised call, or a bus with no such service, counts as NotPermitted; any
    // other error is Failed.
    for (const char16_t* refusal : {u"org.freedesktop.DBus.Error.AccessDenied",
                                    u"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
                                    u"org.freedesktop.PolicyKit1.Error.NotAuthorized",
                                    u"org.freedesktop.DBus.Error.ServiceUnknown",
                                    u"org.freedesktop.DBus.Error.NameHasNoOwner"})
        if (error_name == QStringView(refusal))
            return true;
    return false;
}
} // namespace

std::optional<qint64> read_utc_us() {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return std::nullopt;
    // Nanoseconds are truncated to whole microseconds.
    return static_cast<qint64>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::optional<qint64> TimeServiceClock::utc_us() const {
    return read_utc_us();
}

void TimeServiceClock::move_by(qint64 offset_us, std::function<void(ClockSetting)> done) {
    if (!bus_.isConnected()) {
        qCWarning(lcTimeService) << "no system bus to ask for the clock";
        // Without a bus no call is made, and done runs before move_by returns.
        done(ClockSetting::NotPermitted);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    // usec_utc, relative, interactive (polkit may ask the user)
    call << offset_us << true << true;
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(call, kTimeServiceTimeoutMs), nullptr);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         if (!finished->isError()) {
                             done(ClockSetting::Set);
                             return;
                         }
                         const QDBusError error = finished->error();
                         qCWarning(lcTimeService)
                             << "the time service refused:" << error.name() << error.message();
                         // The error name alone chooses between NotPermitted and Failed; the
                         // message is only logged.
                         done(refused_for_want_of_right(error.name()) ? ClockSetting::NotPermitted
                                                                      : ClockSetting::Failed);
                     });
}

} // namespace qub
