// The length reader of ASF files (WMA, WMV), which walks their data packets.
#include "playback/asf_length.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto length = qub::asf_length_ms(qub::fuzz::input(data, size));
    qub::fuzz::require(!length || *length > 0, "a length of no time");
    return 0;
}
