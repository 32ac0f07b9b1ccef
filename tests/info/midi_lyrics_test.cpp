/*
 * Tests midi_lyrics, which turns a MIDI file's lyric or text meta events into timed lyric lines.
 * It also tests the qubtool lyrics command, which uses those words when no lyrics file sits beside
 * the song. Files are built from delta-timed events made with at and meta.
 */
#include "info/midi_lyrics.h"
#include "tests/info/fixtures.h"

#include <gtest/gtest.h>

namespace qub {
namespace {

using test::at;
using test::meta;

// Tempo events of three bytes of microseconds per quarter note: 500000 for 120 and 250000 for 240
// beats per minute.
const QByteArray kTempo120 = meta(0x51, QByteArray("\x07\xA1\x20", 3));
const QByteArray kTempo240 = meta(0x51, QByteArray("\x03\xD0\x90", 3));

// Lyric events among notes (with running status), new lines by "\", "/" and a line end, and a
// tempo change halfway in another track.
QByteArray karaoke_file() {
    const QByteArray tempo = at(0, kTempo120) + at(1920, kTempo240);
    const QByteArray words = at(960, meta(5, "\\Hel")) + at(0, QByteArray("\x90\x3C\x40", 3)) +
                             at(240, QByteArray("\x3C\x00", 2)) + at(0, meta(5, "lo")) +
                             at(240, meta(5, "/world")) + at(480, meta(5, "again\r")) +
                             at(480, meta(5, "end"));
    return test::midi_file({tempo, words});
}

// Stamps are minutes:seconds:hundredths and imply 480 ticks per quarter. Hel at tick 960 is 1 s at
// 120, lo at 1200 is 1.25 s, and end at 2400, 480 ticks past the tempo change at 1920, is 2.25 s.
// The last word ends one second after it starts.
TEST(MidiLyrics, WordsTimedFromTheTempoMapInLines) {
    const std::optional<LyricsText> text = midi_lyrics(karaoke_file());
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->word_timing);
    EXPECT_EQ(text->lines,
              QStringList({"[00:01:00]Hel[00:01:25]lo[00:01:50]",
                           "[00:01:50]world[00:02:00]again[00:02:25]", "[00:02:25]end[00:03:25]"}));
}

TEST(MidiLyrics, TextEventsOfKarFilesWithoutTheirHeaders) {
    const QByteArray kar =
        test::midi_file({at(0, meta(1, "@KMIDI KARAOKE FILE")) + at(0, meta(1, "@TSong")) +
                         at(480, meta(1, "\\Hi ")) + at(480, meta(1, "you"))});
    const std::optional<LyricsText> text = midi_lyrics(kar);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->lines, QStringList{"[00:00:50]Hi [00:01:00]you[00:02:00]"});
    // Lyric events win over text events.
    const QByteArray both = test::midi_file({at(0, meta(1, "text")) + at(480, meta(5, "lyric"))});
    EXPECT_EQ(midi_lyrics(both)->lines, QStringList{"[00:00:50]lyric[00:01:50]"});
}

TEST(MidiLyrics, NoWordsNoLyrics) {
    EXPECT_FALSE(midi_lyrics(
        test::midi_file({at(0, QByteArray("\x90\x3C\x40", 3)) + at(480, meta(3, "Track name"))})));
    // Bytes that are not a MIDI file give no lyrics.
    EXPECT_FALSE(midi_lyrics("RIFF....WAVE"));
    EXPECT_FALSE(
        midi_lyrics(test::midi_file({at(0, QByteArray("\x3C\x40", 2))}))); // no status at all
}

TEST(QubtoolLyrics, AMidiFileWithoutALyricsFileGivesItsOwnWords) {
    test::InfoFiles files;
    const QString kar = files.write("song.kar", karaoke_file());
    // Each line prints as its start in hundredths, a tab, and its words run together.
    EXPECT_EQ(test::run_qubtool({"lyrics", kar}).lines,
              QStringList({"source=midi", "timing=word", "title=", "artist=", "ratio=0",
                           "100\tHello", "150\tworldagain", "225\tend"}));
    files.write("song.lrc", "[00:01:00]file\r\n");
    // Once song.lrc sits beside song.kar, it becomes the source instead of the MIDI words.
    EXPECT_EQ(test::run_qubtool({"lyrics", kar}).lines.value(0), "source=song.lrc");
}

} // namespace
} // namespace qub
