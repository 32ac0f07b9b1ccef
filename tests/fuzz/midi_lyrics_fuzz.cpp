// The words of a MIDI file (lyric and text events, timed by its tempo map), sung as a lyrics
// file would be.
#include "info/midi_lyrics.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/lyrics_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes = qub::fuzz::input(data, size);
    if (const auto text = qub::midi_lyrics(bytes.toByteArray()))
        qub::fuzz::sing(*text);
    return 0;
}
