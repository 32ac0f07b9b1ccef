#include "time/sntp_packet.h"

#include <QtEndian>
#include <cmath>

namespace qub {

namespace {
constexpr double kSecondsPerDay = 86400.0;
constexpr double kFractionsPerDay = 371085174374400.0; // 86400 * 2^32
constexpr double kNtpEpochDate = 2.0;      // 1900-01-01 as a date
constexpr double kUnixEpochDate = 25569.0; // 1970-01-01 as a date
constexpr double kMsPerDay = 86400000.0;

NtpTimestamp read_timestamp(const uchar* at) {
    return {qFromBigEndian<quint32>(at), qFromBigEndian<quint32>(at + 4)};
}
} // namespace

double ntp_to_date(NtpTimestamp stamp) {
    return kNtpEpochDate + stamp.seconds / kSecondsPerDay + stamp.fraction / kFractionsPerDay;
}

NtpTimestamp ntp_from_unix_ms(qint64 ms) {
    constexpr qint64 kNtpToUnixSeconds = 2208988800; // 1900-01-01 to 1970-01-01
    const qint64 seconds = ms / 1000 + kNtpToUnixSeconds;
    const quint64 fraction = (static_cast<quint64>(ms % 1000) << 32) / 1000;
    return {static_cast<quint32>(seconds), static_cast<quint32>(fraction)};
}

double date_from_unix_ms(qint64 ms) {
    return kUnixEpochDate + static_cast<double>(ms) / kMsPerDay;
}

qint64 unix_ms_from_date(double date) {
    return std::llround((date - kUnixEpochDate) * kMsPerDay);
}

QByteArray sntp_request(NtpTimestamp transmit) {
    QByteArray request(kSntpPacketSize, '\0');
    request[0] = '\x23';
    auto* at = reinterpret_cast<uchar*>(request.data()) + 40;
    qToBigEndian(transmit.seconds, at);
    qToBigEndian(transmit.fraction, at + 4);
    return request;
}

std::optional<SntpReply> read_sntp_reply(const QByteArray& datagram) {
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
    return (mode == 4 || mode == 5) && reply.stratum != 0 && reply.originate == sent;
}

QString reference_id_text(quint8 stratum, const std::array<quint8, 4>& bytes) {
    QString text;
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

ClockOffset clock_offset(double t1, double t2, double t3, double t4) {
    return {((t2 - t1) + (t3 - t4)) / 2, (t4 - t1) - (t3 - t2)};
}

} // namespace qub
