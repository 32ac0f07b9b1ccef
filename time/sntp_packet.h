#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace qub {

// The SNTP packet and its arithmetic. Times here are microseconds since 1970-01-01 00:00 UTC;
// offsets and delays are microseconds.

inline constexpr int kSntpPacketSize = 48;

// An NTP timestamp as it travels: seconds since 1900-01-01 and a binary fraction of a second,
// both unsigned 32-bit (the seconds field has its top bit set from 1968-01-20 03:14:08 on).
struct NtpTimestamp {
    quint32 seconds = 0;
    quint32 fraction = 0;
    bool operator==(const NtpTimestamp&) const = default;
};

// A timestamp of the NTP era that ends in 2036 as microseconds since 1970 (the fraction to the
// nearest microsecond), and a moment of that era as a timestamp.
qint64 ntp_to_unix_us(NtpTimestamp stamp);
NtpTimestamp ntp_from_unix_us(qint64 us);

// A client request: byte 0 is 0x23 (no leap warning, version 4, mode 3), the transmit timestamp
// at bytes 40 to 47 carries the request time so that the reply can be matched to it, the rest
// is zero.
QByteArray sntp_request(NtpTimestamp transmit);

// The fields of a reply that the client uses.
struct SntpReply {
    quint8 flags = 0; // leap indicator (top 2 bits), version, mode (low 3 bits)
    quint8 stratum = 0;
    std::array<quint8, 4> reference_id{};
    NtpTimestamp originate;
    NtpTimestamp receive;  // T2
    NtpTimestamp transmit; // T3

    int leap_indicator() const { return flags >> 6; }
    int mode() const { return flags & 7; }
};

// The first 48 bytes of a datagram, big-endian fields; nothing when it is shorter.
std::optional<SntpReply> read_sntp_reply(const QByteArray& datagram);

// Whether a reply answers the request that carried `sent` as its transmit time: a server or
// broadcast mode, a stratum other than 0 (a refusal), and our transmit time echoed back.
bool answers_request(const SntpReply& reply, NtpTimestamp sent);

// The reference identifier as shown: stratum 1 gives the four bytes as characters (a NUL stays
// a NUL), strata 2 to 15 the bytes as a dotted IPv4 address, any other stratum nothing.
QString reference_id_text(quint8 stratum, const std::array<quint8, 4>& bytes);

// From our request time T1, the server's receive and transmit times T2 and T3 and our arrival
// time T4: how far our clock is behind the server's, and the round trip.
struct ClockOffset {
    qint64 offset; // ((T2 - T1) + (T3 - T4)) / 2
    qint64 delay;  // (T4 - T1) - (T3 - T2)
};
ClockOffset clock_offset(qint64 t1, qint64 t2, qint64 t3, qint64 t4);

} // namespace qub
