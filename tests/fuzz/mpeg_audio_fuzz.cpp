// The frame counter that times MPEG audio streams (MP1, MP2, MP3).
#include "playback/mpeg_audio_frames.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto length = qub::mpeg_audio_length_ms(qub::fuzz::input(data, size));
    qub::fuzz::require(!length || *length >= 0, "a negative length");
    return 0;
}
