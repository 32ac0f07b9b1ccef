// The desktop's time service as the player asks it, played by a recording stand-in on a private
// bus of the test's own: the player's own clock is never set.
#include "tests/support/chrony_server.h"
#include "tests/support/desktop_program.h"
#include "tests/support/event_loop.h"
#include "tests/support/plain_speech_port.h"
#include "tests/support/stepping_time.h"
#include "tests/support/system_fixture.h"
#include "time/clock_speech.h"
#include "time/clock_sync.h"
#include "time/time_service_clock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qub::ClockSetting;
using qub::test::wait_for;

// org.freedesktop.timedate1's SetTime, written down and answered as the test says.
class TimeServiceStandIn final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")
public:
    explicit TimeServiceStandIn(QDBusConnection bus) : bus_(std::move(bus)) {}

    struct Call {
        qint64 usec;
        bool relative;
        bool interactive;
    };
    std::vector<Call> calls;
    QString refusal; // an error name to answer with; empty: the time is set

public Q_SLOTS:
    void SetTime(qint64 usec, bool relative, bool interactive, const QDBusMessage& message) {
        calls.push_back({usec, relative, interactive});
        if (refusal.isEmpty())
            return;
        message.setDelayedReply(true);
        bus_.send(message.createErrorReply(refusal, QStringLiteral("not for you")));
    }

private:
    QDBusConnection bus_;
};

class TimeService : public ::testing::Test {
protected:
    void SetUp() override {
        const QString socket = scratch.filePath(QStringLiteral("bus"));
        address = u"unix:path=" + socket;
        bus = std::make_unique<qub::test::DesktopProgram>(
            QStringLiteral("dbus-daemon"),
            QStringList{QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--nopidfile"), u"--address=" + address},
            [socket] { return QFileInfo::exists(socket); });
        ASSERT_TRUE(bus->ready()) << "no private bus";
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
        QDBusConnection::disconnectFromBus(QStringLiteral("player"));
    }

    // The stand-in takes the service's name on the private bus.
    void offer_service() {
        QDBusConnection service =
            QDBusConnection::connectToBus(address, QStringLiteral("stand-in"));
        ASSERT_TRUE(service.isConnected());
        stand_in = std::make_unique<TimeServiceStandIn>(service);
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/timedate1"),
                                           stand_in.get(), QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.timedate1")));
    }
    QDBusConnection player_bus() {
        return QDBusConnection::connectToBus(address, QStringLiteral("player"));
    }
    // The outcome of one move, once the service has answered.
    std::optional<ClockSetting> move(qub::TimeServiceClock& clock, qint64 offset_us) {
        std::optional<ClockSetting> outcome;
        clock.move_by(offset_us, [&outcome](ClockSetting o) { outcome = o; });
        wait_for([&] { return outcome.has_value(); });
        return outcome;
    }

    QTemporaryDir scratch;
    QString address;
    std::unique_ptr<qub::test::DesktopProgram> bus;
    std::unique_ptr<TimeServiceStandIn> stand_in;
};

// "128" against chronyd on loopback sets the time through the service, by the measured offset
// (relative, so that no time passes between reading the clock and setting it), to within 10 ms
// of the server's time, and polkit may ask the user.
TEST_F(TimeService, TheClockIsMovedByTheMeasuredOffsetThroughTheService) {
    qub::test::ChronyServer server;
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    offer_service();
    qub::TimeServiceClock clock(player_bus());
    qub::PlayerState state;
    qub::test::SteppingTime time;
    class NoView final : public qub::SpeechView {
        void show_speech(const QString&) override {}
    } view;
    qub::test::PlainSpeechPort speech_port;
    qub::SpeechWriter speech{state.speech, state.skin, time, view, speech_port};
    qub::SntpClient sntp{time, clock};
    qub::test::MessageRecorder boxes;
    qub::ClockSync sync{sntp, speech, state.skin.adjust_texts, boxes};

    sync.announce_and_start("127.0.0.1:" + QString::number(server.port()));
    ASSERT_TRUE(wait_for([&] { return !stand_in->calls.empty(); }));
    ASSERT_EQ(stand_in->calls.size(), 1u);
    EXPECT_LE(std::abs(stand_in->calls[0].usec), 10000);
    EXPECT_TRUE(stand_in->calls[0].relative);
    EXPECT_TRUE(stand_in->calls[0].interactive);
    EXPECT_TRUE(wait_for([&] { return state.speech.text.contains(u"たよ。"); }))
        << state.speech.text.toStdString();
}

TEST_F(TimeService, ARefusalOrNoServiceIsWantOfTheRightAndOtherErrorsAreFailures) {
    offer_service();
    qub::TimeServiceClock clock(player_bus());
    EXPECT_EQ(move(clock, 1500), ClockSetting::Set);
    const struct {
        const char* error;
        ClockSetting outcome;
    } cases[] = {
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", ClockSetting::NotPermitted},
        {"org.freedesktop.DBus.Error.AccessDenied", ClockSetting::NotPermitted},
        {"org.freedesktop.DBus.Error.Failed", ClockSetting::Failed},
    };
    for (const auto& c : cases) {
        stand_in->refusal = QString::fromLatin1(c.error);
        EXPECT_EQ(move(clock, 1500), c.outcome) << c.error;
    }
    ASSERT_EQ(stand_in->calls.size(), 4u);
    EXPECT_EQ(stand_in->calls[0].usec, 1500);

    stand_in.reset(); // the service goes, and its connection with it
    QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
    EXPECT_EQ(move(clock, 1500), ClockSetting::NotPermitted);
}

} // namespace

#include "time_service_test.moc"
