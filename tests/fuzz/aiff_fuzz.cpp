// AIFF and AIFF-C files, presented to the media engine as the bytes of a WAVE file.
#include "playback/aiff_source.h"
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>

using qub::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto stream = qub::AiffWavStream::open(
        qub::fuzz::scratch_file(qub::fuzz::input(data, size), QStringLiteral("in.aif")));
    if (!stream)
        return 0;
    const qint64 whole = stream->size();
    require(whole > 44 && whole <= 44 + static_cast<qint64>(size),
            "a WAVE image larger than its file");
    // The engine reads in blocks from anywhere: the start, across the header's end, the tail.
    require(stream->read(0, whole).size() == whole, "the whole image does not read");
    require(stream->read(40, 7).size() == std::min<qint64>(7, whole - 40),
            "a read across the header");
    require(stream->read(whole - 3, 10).size() == 3, "a read past the end");
    require(stream->read(whole, 10).isEmpty(), "a read at the end");
    return 0;
}
