// Lyrics files (.kra, .lrc, .txt): headers, time tags and word timing.
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/lyrics_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = qub::read_lyrics_text(
        qub::fuzz::scratch_file(qub::fuzz::input(data, size), QStringLiteral("in.kra")));
    qub::fuzz::require(text.has_value(), "a written lyrics file cannot be read");
    qub::fuzz::sing(*text);
    return 0;
}
