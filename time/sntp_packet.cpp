/*
 * Converts between microseconds since 1970 and NTP timestamps, builds the 48-byte client request
 * and picks the fields it uses out of a reply at their fixed big-endian offsets. SntpClient puts
 * the request time into the request, matches replies with answers_request, and turns the four
 * times into offset and delay with clock_offset.
 */
#include "time/sntp_packet.h"

#include <QtEndian>

namespace qub {

namespace {
constexpr qint64 kNtpToUnixSeconds = 2208988800; // 1900-01-01 to 1970-01-01
constexpr qint64 kUsPerSecond = 1000000;

NtpTimestamp read_timestamp(const uchar* at) {
    return {qFromBigEndian<quint32>(at), qFromBigEndian<quint32>(at + 4)};
}
} // namespace

qint64 ntp_to_unix_us(NtpTimestamp stamp) {
    const qint64 seconds = static_cast<qint64>(stamp.seconds) - kNtpToUnixSeconds;
    // The fraction in whole microseconds, to the nearest.
    const qint64 micro = static_cast<qint64>(
        (static_cast<quint64>(stamp.fraction) * kUsPerSecond + (quint64(1) << 31)) >> 32);
    // Example: fraction 0x80000000 is half a second, since (2^31 × 10^6 + 2^31) >> 32 = 500000.
    // The product stays below 2^52, so it cannot overflow.
    return seconds * kUsPerSecond + micro;
}

NtpTimestamp ntp_from_unix_us(qint64 us) {
    // Whole seconds rounded down, so that a moment before 1970 keeps a fraction in [0, 1).
    qint64 seconds = us / kUsPerSecond;
    qint64 rest = us % kUsPerSecond;
    // Example: us = -1 gives seconds -1 and rest 999999, so the seconds field is 2208988799 and
    // the fraction 4294963001.
    if (rest < 0) {
        rest += kUsPerSecond;
        --seconds;
    }
    // The fraction is truncated, and ntp_to_unix_us then rounds it back to the same microsecond.
    const quint64 fraction = (static_cast<quint64>(rest) << 32) / kUsPerSecond;
    return {static_cast<quint32>(seconds + kNtpToUnixSeconds), static_cast<quint32>(fraction)};
}

QByteArray sntp_request(NtpTimestamp transmit) {
    QByteArray request(kSntpPacketSize, '\0');
    request[0] = '\x23';
    // The transmit timestamp goes at byte 40; every byte after the first stays zero apart from it.
    auto* at = reinterpret_cast<uchar*>(request.data()) + 40;
    qToBigEndian(transmit.seconds, at);
    qToBigEndian(transmit.fraction, at + 4);
    return request;
}

std::optional<SntpReply> read_sntp_reply(const QByteArray& datagram) {
    // Bytes after the 48th are ignored.
    if (datagram.size() < kSntpPacketSize)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(datagram.constData());
    SntpReply reply;
    reply.flags = bytes[0];
    reply.stratum = bytes[1];
    for (std::size_t i = 0; i < reply.reference_id.size(); ++i)
        reply.reference_id[i] = bytes[12 + i];
    reply.originate = read_timestamp(bytes + 24);
    reply.receive = read_timestamp(bytes + 32);
    reply.transmit = read_timestamp(bytes + 40);
    return reply;
}

bool answers_request(const SntpReply& reply, NtpTimestamp sent) {
    const int mode = reply.mode();
    // originate must equal the stamp we sent, so a reply to an earlier or a foreign request is
    // rejected.
    return (mode == 4 || mode == 5) && reply.stratum != 0 && reply.originate == sent;
}

QString reference_id_text(quint8 stratum, const std::array<quint8, 4>& bytes) {
    QString text;
    // Each byte becomes the character with the same code, 0 to 255.
    if (stratum == 1) {
        for (quint8 b : bytes)
            text += QChar(static_cast<char16_t>(b));
    } else if (stratum >= 2 && stratum <= 15) {
        for (quint8 b : bytes) {
            if (!text.isEmpty())
                text += u'.';
            text += QString::number(b);
        }
    }
    return text;
}

ClockOffset clock_offset(qint64 t1, qint64 t2, qint64 t3, qint64 t4) {
    // Integer division truncates toward zero, so an odd sum loses half a microsecond either way.
    return {((t2 - t1) + (t3 - t4)) / 2, (t4 - t1) - (t3 - t2)};
}

} // namespace qub
