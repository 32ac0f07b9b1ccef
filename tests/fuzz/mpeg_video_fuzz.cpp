// The picture counter that times MPEG video: elementary streams and program streams.
#include "playback/mpeg_video_frames.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes = qub::fuzz::input(data, size);
    const auto video = qub::mpeg_video_length_ms(bytes);
    qub::fuzz::require(!video || *video >= 0, "a negative video length");
    const auto program = qub::mpeg_program_length_ms(bytes);
    qub::fuzz::require(!program || *program >= 0, "a negative program length");
    return 0;
}
