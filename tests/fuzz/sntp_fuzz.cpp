// An SNTP reply as the time client takes it: matched to its request, then its times, offset and
// reference identifier.
#include "tests/fuzz/fuzz_support.h"
#include "time/sntp_packet.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The seeds echo this request time, so that most inputs get past the match.
    const qint64 t1 = 1'780'000'000'000'000;
    const qub::NtpTimestamp sent = qub::ntp_from_unix_us(t1);
    const auto reply = qub::read_sntp_reply(qub::fuzz::input(data, size).toByteArray());
    qub::fuzz::require(reply.has_value() == (size >= qub::kSntpPacketSize), "a reply of 48 bytes");
    if (!reply || !qub::answers_request(*reply, sent))
        return 0;
    const qint64 t2 = qub::ntp_to_unix_us(reply->receive);
    const qint64 t3 = qub::ntp_to_unix_us(reply->transmit);
    // Any server time lies within the NTP era, so the arithmetic stays far from overflowing.
    constexpr qint64 kEraUs = (qint64(1) << 32) * 1'000'000;
    qub::fuzz::require(std::llabs(t2 - t1) <= kEraUs && std::llabs(t3 - t1) <= kEraUs,
                       "a time outside the era");
    // (The last second of the era may round up past its end, which a timestamp cannot hold.)
    qub::fuzz::require(reply->transmit.seconds == 0xFFFFFFFF ||
                           qub::ntp_to_unix_us(qub::ntp_from_unix_us(t3)) == t3,
                       "a time that does not survive the way back");
    const qub::ClockOffset measured = qub::clock_offset(t1, t2, t3, t1 + 1);
    qub::fuzz::require(std::llabs(measured.offset) <= kEraUs && std::llabs(measured.delay) <= 2 * kEraUs,
                       "an offset beyond the era");
    qub::fuzz::require(qub::reference_id_text(reply->stratum, reply->reference_id).size() <= 15,
                       "a reference identifier longer than an address");
    return 0;
}
