#include "tests/support/chrony_server.h"
#include "tests/support/fake_system_clock.h"
#include "tests/support/sntp_rig.h"
#include "tests/support/stepping_time.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using qub::NtpTimestamp;
using qub::SntpClient;
using qub::test::FakeSystemClock;
using qub::test::ScriptedServer;
using qub::test::SntpEvents;
using qub::test::wait_for;

qint64 now_us() {
    return QDateTime::currentMSecsSinceEpoch() * 1000;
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
        EXPECT_LT(std::abs(events.server_time_us - now_us()), 2000000);
        EXPECT_LT(std::abs(events.offset_us), 10000);
        EXPECT_GE(events.delay_us, -1000);
        EXPECT_LT(events.delay_us, 1000000);
        EXPECT_EQ(sntp.stratum(), 10);
        EXPECT_EQ(sntp.reference_id(), "127.127.1.1");
    }
    EXPECT_TRUE(clock.moves.empty()) << "the client never sets the clock";
}

TEST_F(SntpAgainstChrony, ASecondStartIsRefusedWhileTheFirstGoesOn) {
    ASSERT_TRUE(sntp.start());
    EXPECT_FALSE(sntp.start());
    EXPECT_EQ(sntp.last_error(), 1);
    // Nothing about the open request can be changed.
    sntp.set_server("192.0.2.1");
    sntp.set_port(9);
    EXPECT_EQ(sntp.server(), "127.0.0.1");
    EXPECT_EQ(sntp.port(), server->port());
    ASSERT_TRUE(wait_for([&] { return !events.names.isEmpty(); }));
    EXPECT_EQ(events.names, QStringList{"answered"});
    EXPECT_EQ(sntp.last_error(), 0);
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
    EXPECT_EQ(server.request_transmit(), qub::ntp_from_unix_us(kLocalMs * 1000));
    const NtpTimestamp t2 = qub::ntp_from_unix_us((kLocalMs + 3000) * 1000);
    const NtpTimestamp t3 = qub::ntp_from_unix_us((kLocalMs + 3250) * 1000);
    const NtpTimestamp wrong = qub::ntp_from_unix_us((kLocalMs - 86400000) * 1000);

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
    EXPECT_EQ(events.server_time_us, (kLocalMs + 3250) * 1000);
    EXPECT_EQ(events.offset_us, 3125000);
    EXPECT_EQ(events.delay_us, -250000);
    EXPECT_EQ(sntp.reference_id(), "10.0.0.1");
}

TEST_F(SntpScripted, EachReplyEndsTheRequestAsItSays) {
    const NtpTimestamp t3 = qub::ntp_from_unix_us((kLocalMs + 60400) * 1000); // 60.4 s ahead
    const struct {
        const char* name;
        quint8 flags;
        quint8 stratum;
        QString events;
        int code;
        QString refid;
    } cases[] = {
        {"leap 3 with good times", 0xE4, 2, "failed", 6, ""},
        {"stratum 1", 0x24, 1, "answered", 0, QString::fromUtf16(u"GPS\0", 4)},
        {"stratum 3", 0x1C, 3, "answered", 0, "71.80.83.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.names.clear();
        events.codes.clear();
        start();
        server.send(server.reply(t3, t3, c.flags, c.stratum, {0x47, 0x50, 0x53, 0x00}));
        ASSERT_TRUE(wait_for([&] { return !events.names.isEmpty(); }));
        EXPECT_EQ(events.names.join(','), c.events);
        EXPECT_EQ(events.codes, std::vector<int>{c.code});
        EXPECT_EQ(sntp.reference_id(), c.refid);
        EXPECT_FALSE(sntp.is_open());
    }
    EXPECT_TRUE(clock.moves.empty());
}

// The offset comes from the four timestamps to the microsecond, with the half round trip taken
// off: a server 1.234567 s ahead, 0.4 ms each way, 0.1 ms inside the server.
TEST_F(SntpScripted, TheOffsetIsMeasuredToTheMicrosecond) {
    start();
    const qint64 t1 = kLocalMs * 1000;
    time.advance(1); // T4 is 1 ms after T1: 0.4 ms there, 0.1 ms in the server, 0.5 ms back
    const NtpTimestamp t2 = qub::ntp_from_unix_us(t1 + 1234567 + 400);
    const NtpTimestamp t3 = qub::ntp_from_unix_us(t1 + 1234567 + 500);
    server.send(server.reply(t2, t3));
    ASSERT_TRUE(wait_for([&] { return !events.names.isEmpty(); }));
    ASSERT_EQ(events.names, QStringList{"answered"});
    EXPECT_NEAR(double(events.offset_us), 1234567 - 50, 1); // the way back 0.1 ms longer
    EXPECT_NEAR(double(events.delay_us), 900, 1);
}

TEST_F(SntpScripted, ANameIsLookedUpFirstAndTheRequestTimeIsTakenWhenSending) {
    sntp.set_server("localhost");
    ASSERT_TRUE(sntp.start());
    time.advance(300); // the lookup's answer comes from the event loop, after this
    ASSERT_TRUE(server.take_request());
    EXPECT_EQ(server.request_transmit(), qub::ntp_from_unix_us((kLocalMs + 300) * 1000));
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

} // namespace
