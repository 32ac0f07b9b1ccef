/*
 * Checks the NTP packet helpers on hand-built bytes: conversion between NTP's 1900-based unsigned
 * timestamps and Unix microseconds, the 48-byte request, the parse of a reply and its reference
 * identifier, the test deciding whether a reply answers our request, offset and delay from four
 * timestamps, and the server list with host:port parsing. reply_bytes writes each field at a fixed
 * offset, so it and read_sntp_reply must agree on the layout. Each test walks a table of cases,
 * naming the case in any failure.
 */
#include "time/sntp_packet.h"
#include "time/time_servers.h"

#include <QDateTime>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using qub::NtpTimestamp;

// Seventy years with seventeen leap days: 25567 days times 86400 seconds gives 2208988800.
constexpr qint64 kNtpToUnixSeconds = 2208988800; // 1900-01-01 to 1970-01-01

QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// Twelve bytes of NTP header before the reference identifier, then the four timestamps.
QByteArray reply_bytes(quint8 flags, quint8 stratum, std::array<quint8, 4> refid,
                       NtpTimestamp originate, NtpTimestamp receive, NtpTimestamp transmit) {
    // Zero-filled 48 bytes, the smallest reply the parser takes; a reply one byte shorter is
    // refused below.
    QByteArray bytes(48, '\0');
    bytes[0] = static_cast<char>(flags);
    bytes[1] = static_cast<char>(stratum);
    for (int i = 0; i < 4; ++i)
        bytes[12 + i] = static_cast<char>(refid[static_cast<std::size_t>(i)]);
    // Each timestamp goes in as two big-endian 32-bit words, seconds then fraction, the byte order
    // NTP sends.
    auto put = [&bytes](int at, NtpTimestamp t) {
        qToBigEndian(t.seconds, reinterpret_cast<uchar*>(bytes.data()) + at);
        qToBigEndian(t.fraction, reinterpret_cast<uchar*>(bytes.data()) + at + 4);
    };
    // Originate at 24, receive at 32, transmit at 40; the reference timestamp at 16 to 23 stays
    // zero.
    put(24, originate);
    put(32, receive);
    put(40, transmit);
    return bytes;
}

// Read as signed, 0x80000000 seconds would fall before 1900; these cases need the seconds unsigned
// up to 0xFFFFFFFF in 2036. A fraction of 0x40000000 is a quarter of 2^32, hence .250, and
// 0x80000000 a half, hence .500.
TEST(SntpPacket, TimestampsAreUnsignedAcrossThe1968TopBit) {
    const struct {
        quint32 seconds;
        quint32 fraction;
        const char* when;
    } cases[] = {
        {0, 0, "1900-01-01T00:00:00.000Z"},
        {0x7FFFFFFF, 0, "1968-01-20T03:14:07.000Z"},
        {0x80000000, 0, "1968-01-20T03:14:08.000Z"}, // the first with the top bit set
        {0x80000000, 0x80000000, "1968-01-20T03:14:08.500Z"},
        {static_cast<quint32>(1797130888 + kNtpToUnixSeconds), 0x40000000,
         "2026-12-13T03:01:28.250Z"},
        {0xFFFFFFFF, 0, "2036-02-07T06:28:15.000Z"}, // the last second of the era
    };
    for (const auto& c : cases)
        EXPECT_EQ(qub::ntp_to_unix_us({c.seconds, c.fraction}),
                  utc(c.when).toMSecsSinceEpoch() * 1000)
            << c.when;
    // Our own request times go the other way, and back to the microsecond.
    const qint64 now = utc("2026-12-13T03:01:28.250Z").toMSecsSinceEpoch() * 1000;
    EXPECT_EQ(qub::ntp_from_unix_us(now),
              (NtpTimestamp{static_cast<quint32>(1797130888 + kNtpToUnixSeconds), 0x40000000}));
    // Unix zero is exactly kNtpToUnixSeconds in NTP seconds with no fraction.
    EXPECT_EQ(qub::ntp_from_unix_us(0), (NtpTimestamp{static_cast<quint32>(kNtpToUnixSeconds), 0}));
    // Before 1970 too: the seconds round down and the fraction stays positive.
    const qint64 in_1968 = utc("1968-01-20T03:14:08.500Z").toMSecsSinceEpoch() * 1000;
    // The 1968 instant is negative in Unix microseconds; rounding the seconds down leaves the half
    // second as fraction 0x80000000.
    EXPECT_EQ(qub::ntp_from_unix_us(in_1968), (NtpTimestamp{0x80000000, 0x80000000}));
    // Odd microsecond counts, -1 and a pre-1970 instant with a part second must all come back
    // unchanged, so the fraction conversion loses nothing at microsecond scale.
    for (const qint64 us : {now + 1, now + 999999, now + 123457, qint64(-1), in_1968 - 123457})
        EXPECT_EQ(qub::ntp_to_unix_us(qub::ntp_from_unix_us(us)), us) << us;
}

TEST(SntpPacket, RequestIsClientModeVersion4CarryingItsTransmitTime) {
    const QByteArray request = qub::sntp_request({0xE9A1C380, 0x12345678});
    ASSERT_EQ(request.size(), 48);
    // 0x23 is leap indicator 0, version 4 in bits 3 to 5, mode 3 (client).
    EXPECT_EQ(static_cast<quint8>(request[0]), 0x23);
    // Every field between the first byte and the transmit timestamp is zero, originate and receive
    // included.
    EXPECT_EQ(request.mid(1, 39), QByteArray(39, '\0'));
    // The transmit timestamp at bytes 40 to 47 is the only payload: the value a server must echo
    // back as originate.
    EXPECT_EQ(request.mid(40).toHex(), QByteArray("e9a1c38012345678"));
}

TEST(SntpPacket, ReplyFieldsAndReferenceIdentifierByStratum) {
    const std::array<quint8, 4> gps = {0x47, 0x50, 0x53, 0x00};
    const std::array<quint8, 4> lan = {0xC0, 0xA8, 0x01, 0x01};
    const struct {
        quint8 stratum;
        std::array<quint8, 4> bytes;
        QString shown;
    } cases[] = {
        {1, gps, QString::fromUtf16(u"GPS\0", 4)}, // four characters, the last a NUL
        {3, lan, "192.168.1.1"},
        {2, {0x7F, 0x7F, 0x01, 0x01}, "127.127.1.1"},
        {15, lan, "192.168.1.1"},
        {0, gps, ""},
        {16, lan, ""},
    };
    // Stratum 1 shows the four bytes as characters with the NUL kept, 2 through 15 as a dotted
    // IPv4 address, and 0 or 16 as empty text.
    for (const auto& c : cases) {
        const auto reply = qub::read_sntp_reply(reply_bytes(0x24, c.stratum, c.bytes, {}, {}, {}));
        ASSERT_TRUE(reply);
        const QString shown = qub::reference_id_text(reply->stratum, reply->reference_id);
        EXPECT_EQ(shown, c.shown) << int(c.stratum);
        EXPECT_EQ(shown.size(), c.shown.size());
    }

    // Bytes past the 48 are ignored; flags 0xE4 carry leap indicator 3 and mode 4.
    const auto reply = qub::read_sntp_reply(
        reply_bytes(0xE4, 2, lan, {1, 2}, {0xE9A1C380, 3}, {0xE9A1C381, 0x80000000}) + "extra");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->leap_indicator(), 3);
    EXPECT_EQ(reply->mode(), 4);
    EXPECT_EQ(reply->originate, (NtpTimestamp{1, 2}));
    EXPECT_EQ(reply->receive, (NtpTimestamp{0xE9A1C380, 3}));
    EXPECT_EQ(reply->transmit, (NtpTimestamp{0xE9A1C381, 0x80000000}));
    EXPECT_FALSE(qub::read_sntp_reply(QByteArray(47, '\x24')));
}

// A reply counts only in mode 4 or 5, with a stratum above 0, and with originate equal to the sent
// time in both words; leap 3 still counts here.
TEST(SntpPacket, OnlyAServerAnswerToOurTransmitTimeCounts) {
    const NtpTimestamp sent{0xE9A1C380, 0x11111111};
    const struct {
        quint8 flags;
        quint8 stratum;
        NtpTimestamp originate;
        bool counts;
    } cases[] = {
        {0x24, 2, sent, true},                        // server
        {0x25, 2, sent, true},                        // broadcast
        {0xE4, 2, sent, true},                        // leap 3 still answers; rejected later
        {0x23, 2, sent, false},                       // a client request echoed back
        {0x21, 2, sent, false},                       // symmetric active
        {0x24, 0, sent, false},                       // stratum 0: kiss-o'-death
        {0x24, 2, {sent.seconds, 0x11111112}, false}, // another request's time
        {0x24, 2, {}, false},
    };
    for (const auto& c : cases) {
        const auto reply =
            qub::read_sntp_reply(reply_bytes(c.flags, c.stratum, {}, c.originate, {}, {}));
        ASSERT_TRUE(reply);
        EXPECT_EQ(qub::answers_request(*reply, sent), c.counts)
            << std::hex << int(c.flags) << " stratum " << int(c.stratum);
    }
}

// Offset is ((T2-T1)+(T3-T4))/2 and delay (T4-T1)-(T3-T2): in the first case (5100+4900)/2 = 5000
// ms and 250-50 = 200 ms.
TEST(SntpPacket, OffsetAndDelayFromFourTimestamps) {
    const auto at = [](const char* iso) { return utc(iso).toMSecsSinceEpoch() * 1000; };
    const struct {
        const char *t1, *t2, *t3, *t4;
        qint64 offset_ms, delay_ms;
    } cases[] = {
        // Our clock 5 s behind, 100 ms each way, the server took 50 ms.
        {"2026-12-13T10:00:00.000Z", "2026-12-13T10:00:05.100Z", "2026-12-13T10:00:05.150Z",
         "2026-12-13T10:00:00.250Z", 5000, 200},
        // Our clock 2 s ahead, 30 ms there and 10 ms back.
        {"2026-12-13T10:00:02.000Z", "2026-12-13T10:00:00.030Z", "2026-12-13T10:00:00.030Z",
         "2026-12-13T10:00:02.040Z", -1990, 40},
        // In step, across midnight.
        {"2026-12-31T23:59:59.990Z", "2027-01-01T00:00:00.000Z", "2027-01-01T00:00:00.000Z",
         "2027-01-01T00:00:00.010Z", 0, 20},
    };
    for (const auto& c : cases) {
        // All four times go in as Unix microseconds and both results come out in microseconds,
        // hence the times 1000.
        const qub::ClockOffset r = qub::clock_offset(at(c.t1), at(c.t2), at(c.t3), at(c.t4));
        EXPECT_EQ(r.offset, c.offset_ms * 1000) << c.t1;
        EXPECT_EQ(r.delay, c.delay_ms * 1000) << c.t1;
    }
}

TEST(TimeServers, EightNamesAndHostPortParsing) {
    EXPECT_EQ(qub::kTimeServers.size(), 8u);
    // An empty choice falls back to the list's first name; spaces around a chosen server are
    // trimmed.
    EXPECT_EQ(qub::time_server_in_use(""), "pool.ntp.org") << "none chosen: the list's first";
    EXPECT_EQ(qub::time_server_in_use(" 127.0.0.1:4123 "), "127.0.0.1:4123");
    // Every listed name parses to itself with the default port 123.
    for (const char16_t* name : qub::kTimeServers) {
        const auto address = qub::parse_server_address(QString::fromUtf16(name), 123);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->host, QString::fromUtf16(name));
        EXPECT_EQ(address->port, 123);
    }
    const struct {
        const char* text;
        const char* host; // nullptr: refused
        int port;
    } cases[] = {
        {"127.0.0.1:12399", "127.0.0.1", 12399},
        {"ntp.example:1", "ntp.example", 1},
        {"::1", "::1", 123},
        {"[::1]:4123", "::1", 4123},
        {"[::1]", "::1", 123},
        {"host:", nullptr, 0},
        {"host:0", nullptr, 0},
        {"host:65536", nullptr, 0},
        {"host:+5", nullptr, 0},
        {":123", nullptr, 0},
        {"", nullptr, 0},
        {"[::1", nullptr, 0},
    };
    // A bare IPv6 address is taken whole with the default port, so brackets are needed to add one;
    // an empty, zero, signed or over-65535 port, an empty host and an unclosed bracket are
    // refused.
    for (const auto& c : cases) {
        const auto address = qub::parse_server_address(QString::fromLatin1(c.text), 123);
        // ASSERT stops a case whose acceptance is wrong before host and port are read.
        ASSERT_EQ(address.has_value(), c.host != nullptr) << c.text;
        if (address) {
            EXPECT_EQ(address->host, QString::fromLatin1(c.host)) << c.text;
            EXPECT_EQ(address->port, c.port) << c.text;
        }
    }
}

} // namespace
