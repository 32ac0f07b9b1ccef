#include "tests/support/chrony_server.h"
#include "tests/support/fake_system_clock.h"
#include "tests/support/sntp_rig.h"
#include "tests/support/stepping_time.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using qub::NtpTimestamp;
using qub::SntpClient;
using qub::test::FakeSystemClock;
using qub::test::ScriptedServer;
using qub::test::SntpEvents;
using qub::test::wait_for;

constexpr double kMsPerDay = 86400000.0;

double now_date() {
    return qub::date_from_unix_ms(QDateTime::currentMSecsSinceEpoch());
}

// Against Debian's chronyd on 127.0.0.1, one server for the whole suite.
class SntpAgainstChrony : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new qub::test::ChronyServer; }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        sntp.set_server("127.0.0.1");
        sntp.set_port(server->port());
    }

    static qub::test::ChronyServer* server;
    FakeSystemClock clock;
    SntpClient sntp{qub::real_time_source(), clock};
    SntpEvents events{sntp};
};
qub::test::ChronyServer* SntpAgainstChrony::server = nullptr;

TEST_F(SntpAgainstChrony, ReportsServerTimeOffsetAndDelayWithoutSettingTheClock) {
    for (const char* name : {"127.0.0.1", "localhost"}) { // an address, and a name looked up
        events.names.clear();
        sntp.set_server(name);
        ASSERT_TRUE(sntp.start()) << name;
        ASSERT_TRUE(wait_for([&] { return !events.names.isEmpty(); })) << name;
        ASSERT_EQ(events.names, QStringList{"answered"}) << name << " code " << sntp.last_error();
        EXPECT_EQ(sntp.last_error(), 0);
        EXPECT_FALSE(sntp.is_open());
        // chronyd serves this computer's clock, which the fake reads too.
        EXPECT_LT(std::abs(events.server_time - now_date()) * kMsPerDay, 2000);
        EXPECT_LT(std::abs(events.offset) * kMsPerDay, 1000);
        EXPECT_GE(events.delay * kMsPerDay, -1);
        EXPECT_LT(events.delay * kMsPerDay, 1000);
        EXPECT_EQ(sntp.stratum(), 10);
        EXPECT_EQ(sntp.reference_id(), "127.127.1.1");
    }
    EXPECT_TRUE(clock.sets.empty());
}

TEST_F(SntpAgainstChrony, SynchronizingSetsTheClockToTheServersTime) {
    sntp.set_sets_clock(true);
    ASSERT_TRUE(sntp.start());
    ASSERT_TRUE(wait_for([&] { return !events.names.isEmpty(); }));
    ASSERT_EQ(events.names, QStringList{"clock_set"}) << "code " << sntp.last_error();
    EXPECT_EQ(events.codes, std::vector<int>{0});
    ASSERT_EQ(clock.sets.size(), 1u);
    EXPECT_LE(std::abs(clock.sets[0] * 1000 - QDateTime::currentMSecsSinceEpoch()), 2000);
}

TEST_F(SntpAgainstChrony, ASecondStartIsRefusedWhileTheFirstGoesOn) {
    ASSERT_TRUE(sntp.start());
    EXPECT_FALSE(sntp.start());
    EXPECT_EQ(sntp.last_error(), 1);
    // Nothing about the open request can be changed.
    sntp.set_server("192.0.2.1");
    sntp.set_port(9);
    sntp.set_sets_clock(true);
    EXPECT_EQ(sntp.server(), "127.0.0.1");
    EXPECT_EQ(sntp.port(), server->port());
    EXPECT_FALSE(sntp.sets_clock());
    ASSERT_TRUE(wait_for([&] { return !events.names.isEmpty(); }));
    EXPECT_EQ(events.names, QStringList{"answered"});
    EXPECT_EQ(sntp.last_error(), 0);
    EXPECT_TRUE(clock.sets.empty());
}

// With stepped time and a scripted server: T1 and T4 are the same known instant.
class SntpScripted : public ::testing::Test {
protected:
    void SetUp() override {
        sntp.set_server("127.0.0.1");
        sntp.set_port(server.port());
    }
    // Starts a request and waits until the server has it.
    void start() {
        ASSERT_TRUE(sntp.start());
        ASSERT_TRUE(server.take_request());
    }
    static constexpr qint64 kLocalMs = 1797130888000; // 2026-12-13T03:01:28Z
    qub::test::SteppingTime time;
    FakeSystemClock clock{[this] { return kLocalMs + time.now_ms(); }};
    SntpClient sntp{time, clock};
    SntpEvents events{sntp};
    ScriptedServer server;
};

TEST_F(SntpScripted, ForgedShortAndUnmatchedDatagramsAreIgnored) {
    start();
    EXPECT_EQ(server.request_transmit(), qub::ntp_from_unix_ms(kLocalMs));
    const NtpTimestamp t2 = qub::ntp_from_unix_ms(kLocalMs + 3000);
    const NtpTimestamp t3 = qub::ntp_from_unix_ms(kLocalMs + 3250);
    const NtpTimestamp wrong = qub::ntp_from_unix_ms(kLocalMs - 86400000);

    QUdpSocket forger; // another port on the same host
    forger.bind(QHostAddress::LocalHost, 0);
    forger.writeDatagram(server.reply(wrong, wrong), server.request.senderAddress(),
                         static_cast<quint16>(server.request.senderPort()));
    QByteArray other_request = server.reply(wrong, wrong);
    other_request[31] = static_cast<char>(other_request[31] ^ 1); // originate of another request
    server.send(other_request);
    server.send(server.reply(wrong, wrong).left(47));
    // The real answer comes after them on the same loopback: by the time it is taken, they
    // have been read and dropped.
    server.send(server.reply(t2, t3));
    ASSERT_TRUE(wait_for([&] { return !events.names.isEmpty(); }));
    EXPECT_EQ(events.names, QStringList{"answered"});
    EXPECT_EQ(qub::unix_ms_from_date(events.server_time), kLocalMs + 3250);
    EXPECT_NEAR(events.offset * kMsPerDay, 3125, 0.01);
    EXPECT_NEAR(events.delay * kMsPerDay, -250, 0.01);
    EXPECT_EQ(sntp.reference_id(), "10.0.0.1");
}

TEST_F(SntpScripted, EachReplyEndsTheRequestAsItSays) {
    const NtpTimestamp t3 = qub::ntp_from_unix_ms(kLocalMs + 60400); // 60.4 s ahead
    const struct {
        const char* name;
        quint8 flags;
        quint8 stratum;
        bool synchronizing;
        bool refuse;
        QString events;
        int code;
        QString refid;
        std::vector<qint64> sets;
    } cases[] = {
        {"leap 3 with good times", 0xE4, 2, true, false, "failed", 6, "", {}},
        {"stratum 1", 0x24, 1, false, false, "answered", 0, QString::fromUtf16(u"GPS\0", 4), {}},
        {"clock set", 0x24, 3, true, false, "clock_set", 0, "71.80.83.0", {kLocalMs / 1000 + 60}},
        {"clock refused", 0x1C, 2, true, true, "failed", 7, "71.80.83.0", {kLocalMs / 1000 + 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.names.clear();
        events.codes.clear();
        clock.sets.clear();
        clock.refuse = c.refuse;
        sntp.set_sets_clock(c.synchronizing);
        start();
        server.send(server.reply(t3, t3, c.flags, c.stratum, {0x47, 0x50, 0x53, 0x00}));
        ASSERT_TRUE(wait_for([&] { return !events.names.isEmpty(); }));
        EXPECT_EQ(events.names.join(','), c.events);
        EXPECT_EQ(events.codes, std::vector<int>{c.code});
        EXPECT_EQ(sntp.reference_id(), c.refid);
        EXPECT_EQ(clock.sets, c.sets);
        EXPECT_FALSE(sntp.is_open());
    }
}

TEST_F(SntpScripted, ARequestStaysOpenUntilTheClockHasAnswered) {
    clock.answer_later = true;
    sntp.set_sets_clock(true);
    start();
    const NtpTimestamp t3 = qub::ntp_from_unix_ms(kLocalMs + 1000);
    server.send(server.reply(t3, t3));
    ASSERT_TRUE(wait_for([&] { return !clock.sets.empty(); }));
    EXPECT_TRUE(sntp.is_open());
    EXPECT_FALSE(sntp.start());
    EXPECT_EQ(sntp.last_error(), 1);
    time.advance(SntpClient::kTimeoutMs); // the time-out was stopped by the reply
    EXPECT_TRUE(events.names.isEmpty());
    clock.pending();
    EXPECT_EQ(events.names, QStringList{"clock_set"});
    EXPECT_EQ(sntp.last_error(), 0);
    EXPECT_FALSE(sntp.is_open());
}

TEST_F(SntpScripted, ANameIsLookedUpFirstAndTheRequestTimeIsTakenWhenSending) {
    sntp.set_server("localhost");
    ASSERT_TRUE(sntp.start());
    time.advance(300); // the lookup's answer comes from the event loop, after this
    ASSERT_TRUE(server.take_request());
    EXPECT_EQ(server.request_transmit(), qub::ntp_from_unix_ms(kLocalMs + 300));
    time.advance(SntpClient::kTimeoutMs - 300); // the time-out counts from the start
    EXPECT_EQ(events.names, QStringList{"failed"});
    EXPECT_EQ(events.codes, std::vector<int>{5});
}

TEST_F(SntpScripted, NoAnswerFailsWithCode5AfterFiveSeconds) {
    quint16 closed_port = 0;
    {
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        closed_port = probe.localPort();
    }
    for (quint16 port : {server.port(), closed_port}) { // a silent server, nothing at all
        SCOPED_TRACE(port);
        events.names.clear();
        events.codes.clear();
        sntp.set_port(port);
        ASSERT_TRUE(sntp.start());
        if (port == server.port()) {
            ASSERT_TRUE(server.take_request()); // heard, never answered
        }
        time.advance(SntpClient::kTimeoutMs - 1);
        EXPECT_TRUE(events.names.isEmpty());
        EXPECT_TRUE(sntp.is_open());
        time.advance(1);
        EXPECT_EQ(events.names, QStringList{"failed"});
        EXPECT_EQ(events.codes, std::vector<int>{5});
        EXPECT_FALSE(sntp.is_open());
    }
}

TEST_F(SntpScripted, ClosingOrTearingDownAnOpenRequestFailsItWithCode5) {
    start();
    sntp.close();
    EXPECT_EQ(events.names, QStringList{"failed"});
    EXPECT_EQ(events.codes, std::vector<int>{5});
    sntp.close(); // nothing open: nothing happens
    EXPECT_EQ(events.names.size(), 1);

    auto other = std::make_unique<SntpClient>(time, clock);
    SntpEvents other_events(*other);
    other->set_server("127.0.0.1");
    other->set_port(server.port());
    ASSERT_TRUE(other->start());
    other.reset();
    EXPECT_EQ(other_events.names, QStringList{"failed"});
    EXPECT_EQ(other_events.codes, std::vector<int>{5});
}

TEST_F(SntpScripted, StartsThatSendNothingReturnFalseWithoutAnEvent) {
    const struct {
        const char* name;
        int port;
        bool readable;
        int code;
    } cases[] = {
        {"port 0", 0, true, 3},
        {"port 65536", 65536, true, 3},
        {"clock unreadable", 123, false, 2},
    };
    for (const auto& c : cases) {
        sntp.set_port(c.port);
        clock.readable = c.readable;
        EXPECT_FALSE(sntp.start()) << c.name;
        EXPECT_EQ(sntp.last_error(), c.code) << c.name;
        EXPECT_FALSE(sntp.is_open()) << c.name;
    }
    time.advance(SntpClient::kTimeoutMs);
    EXPECT_TRUE(events.names.isEmpty());
}

TEST_F(SntpScripted, LocalUTCReadsAndSetsTheClock) {
    time.advance(1234);
    EXPECT_EQ(qub::unix_ms_from_date(sntp.local_utc()), kLocalMs + 1234);
    EXPECT_EQ(sntp.last_error(), 0);

    sntp.set_local_utc(qub::date_from_unix_ms(kLocalMs + 7600)); // to the nearest second
    sntp.set_local_utc(qub::date_from_unix_ms(kLocalMs + 7400));
    EXPECT_EQ(clock.sets, (std::vector<qint64>{kLocalMs / 1000 + 8, kLocalMs / 1000 + 7}));
    EXPECT_EQ(sntp.last_error(), 0);
    EXPECT_EQ(qub::unix_ms_from_date(sntp.local_utc()), kLocalMs / 1000 * 1000 + 7000);

    for (double bad : {std::nan(""), 0.0, 1e9}) { // no calendar time: code 7, clock untouched
        sntp.set_local_utc(bad);
        EXPECT_EQ(sntp.last_error(), 7) << bad;
    }
    clock.refuse = true;
    sntp.set_local_utc(qub::date_from_unix_ms(kLocalMs));
    EXPECT_EQ(sntp.last_error(), 7);
    EXPECT_EQ(clock.sets.size(), 3u);

    clock.readable = false;
    EXPECT_EQ(sntp.local_utc(), 0.0);
    EXPECT_EQ(sntp.last_error(), 2);
}

} // namespace
