// An SNTP reply as the time client takes it: matched to its request, then its times, offset and
// reference identifier.
#include "tests/fuzz/fuzz_support.h"
#include "time/sntp_packet.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The seeds echo this request time, so that most inputs get past the match.
    const qub::NtpTimestamp sent = qub::ntp_from_unix_ms(1'780'000'000'000);
    const auto reply = qub::read_sntp_reply(qub::fuzz::input(data, size).toByteArray());
    qub::fuzz::require(reply.has_value() == (size >= qub::kSntpPacketSize), "a reply of 48 bytes");
    if (!reply || !qub::answers_request(*reply, sent))
        return 0;
    const double t1 = qub::ntp_to_date(sent);
    const double t2 = qub::ntp_to_date(reply->receive);
    const double t3 = qub::ntp_to_date(reply->transmit);
    const qub::ClockOffset measured = qub::clock_offset(t1, t2, t3, t1 + 1e-6);
    qub::fuzz::require(std::isfinite(measured.offset) && std::isfinite(measured.delay),
                       "an offset that is no number");
    qub::fuzz::require(qub::reference_id_text(reply->stratum, reply->reference_id).size() <= 15,
                       "a reference identifier longer than an address");
    qub::unix_ms_from_date(t3);
    return 0;
}
