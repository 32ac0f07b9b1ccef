#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace qub {

// The SNTP packet and its arithmetic. Dates here are OLE Automation dates in UTC: days since
// 1899-12-30 00:00 as a double, the fraction being the time of day. Offsets and delays are
// differences of such dates, that is fractions of a day.

inline constexpr int kSntpPacketSize = 48;

// An NTP timestamp as it travels: seconds since 1900-01-01 and a binary fraction of a second,
// both unsigned 32-bit (the seconds field has its top bit set from 1968-01-20 03:14:08 on).
struct NtpTimestamp {
    quint32 seconds = 0;
    quint32 fraction = 0;
    bool operator==(const NtpTimestamp&) const = default;
};

// 2 + s / 86400 + f / (86400 * 2^32): the NTP era that ends in 2036.
double ntp_to_date(NtpTimestamp stamp);
// The timestamp of a moment in that era given in milliseconds since 1970-01-01 UTC.
NtpTimestamp ntp_from_unix_ms(qint64 ms);

// Between milliseconds since 1970-01-01 UTC and dates.
double date_from_unix_ms(qint64 ms);
qint64 unix_ms_from_date(double date); // nearest millisecond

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

struct ClockOffset {
    double offset; // ((T2 - T1) + (T3 - T4)) / 2
    double delay;  // (T4 - T1) - (T3 - T2)
};
ClockOffset clock_offset(double t1, double t2, double t3, double t4);

} // namespace qub
