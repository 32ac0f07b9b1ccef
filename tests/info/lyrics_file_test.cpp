/*
 * Checks the lyrics-file layer piece by piece. tag_time reads one time tag into hundredths,
 * ratio_adjustment turns a TIMERATIO value into a whole offset, and parse_timed_line splits a line
 * into text, group times and widths. lyrics_file_for picks the lyrics file beside a media path,
 * and read_lyrics_text reads headers, timing kind and encoding. The last test runs the built
 * qubtool over such files and checks its printed lines and exit codes.
 */
#include "common/text_codec.h"
#include "info/lyrics_file.h"
#include "tests/info/fixtures.h"

#include <gtest/gtest.h>

namespace qub {
namespace {

// A field that starts with no digit reads as zero: "xx" in [xx:05:07] gives 507, and "0a" reads as
// 0. [01:23.45] shows a dot works as the second separator.
TEST(TagTime, MinutesSecondsAndHundredthsByTheLeadingNumberRule) {
    const struct {
        const char* tag;
        qint64 hundredths;
    } rows[] = {
        {"[00:10:00]", 1000}, {"[01:23:45]", 8345},
        {"[01:23.45]", 8345}, {"[99:59:99]", 599999},
        {"[0a:10:00]", 1000}, {"[xx:05:07]", 507},
        {"[00:05:x7]", 5},    {"[00:00:05]", 5},
        {"[00:05]", 5},       {"[", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(tag_time(QString(row.tag)), row.hundredths) << row.tag;
    // The second argument is where the tag starts in the string; from offset 3, [00:01:50] reads
    // as 150.
    EXPECT_EQ(tag_time(QString("Hel[00:01:50]lo"), 3), 150);
}

TEST(RatioAdjustment, OneMinusTheValueTimesAThousandMadeWhole) {
    // For example, 1.05 gives (1 − 1.05) × 1000 = −50. Blanks around the value are accepted, while
    // a comma, trailing letters, empty text or inf give no value.
    EXPECT_EQ(ratio_adjustment(u"1"), 0);
    EXPECT_EQ(ratio_adjustment(u"0.9"), 100);
    EXPECT_EQ(ratio_adjustment(u"1.05"), -50);
    EXPECT_EQ(ratio_adjustment(u" 1.1 "), -100);
    for (const char16_t* bad : {u"", u"abc", u"1,05", u"0.9x", u"inf"})
        EXPECT_EQ(ratio_adjustment(bad), std::nullopt) << QString::fromUtf16(bad).toStdString();
}

// In the first row Hel is 3 characters and lo is 2. The slot of the closing tag has width -1.
TEST(LineParse, GroupsTimesAndWidths) {
    const struct {
        const char* line;
        const char* text;
        std::vector<qint64> times;  // from slot 1 until the first free slot
        std::vector<double> widths; // the same slots
    } rows[] = {
        {"[00:00:00]Hel[00:01:00]lo[00:02:00]", "Hello", {0, 100, 200}, {3, 2, -1}},
        // No closing tag: a last group of one hundredth, as wide as the one before it.
        {"[00:00:00]Hel[00:01:00]lo", "Hello", {0, 100, 101}, {3, 3, -1}},
        {"[00:00:50]Hello", "Hello", {50, 51}, {-1, -1}},
        // A tag earlier than the one before it takes that one's time.
        {"[00:02:00]ab[00:01:00]cd[00:03:00]", "abcd", {200, 200, 300}, {2, 2, -1}},
        {"[00:01:00][00:02:00]x[00:03:00]", "x", {100, 200, 300}, {0, 1, -1}},
        {"[00:01:00]", "", {100}, {-1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        LineTiming timing;
        EXPECT_EQ(parse_timed_line(QString(row.line), timing), row.text);
        std::vector<qint64> times;
        std::vector<double> widths;
        // Slot 0 is skipped, and reading stops at the first time of -1, which marks a free slot.
        for (std::size_t k = 1; k < timing.times.size() && timing.times[k] != -1; ++k) {
            times.push_back(timing.times[k]);
            widths.push_back(timing.widths[k]);
        }
        EXPECT_EQ(times, row.times);
        EXPECT_EQ(widths, row.widths);
    }
}

TEST(LineParse, TagsPastTheLastSlotAreDropped) {
    QString line;
    // 140 tags, one a second, each followed by one character.
    for (int i = 0; i < 140; ++i)
        line +=
            QString("[%1:%2:00]a").arg(i / 60, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0'));
    LineTiming timing;
    const QString text = parse_timed_line(line, timing);
    // Text after the dropped tags is kept.
    EXPECT_EQ(text, QString(140, 'a'));
    EXPECT_EQ(timing.times[kTagSlots - 1], 12600); // slot 127: the 127th tag, 2:06
    // The group in the slot before the last is the single "a" after its tag.
    EXPECT_EQ(timing.widths[kTagSlots - 2], 1);
}

// kra wins over lrc, and lrc over txt; each file written makes the next lookup switch to it.
TEST(LyricsFile, ChoosesKraThenLrcThenTxtBesideTheStem) {
    test::InfoFiles files;
    files.write("a.txt", "[00:01:00]t");
    EXPECT_EQ(lyrics_file_for(files.path("a.mp3")), files.path("a.txt"));
    files.write("a.lrc", "[00:01:00]l");
    EXPECT_EQ(lyrics_file_for(files.path("a.mp3")), files.path("a.lrc"));
    files.write("a.kra", "[00:01:00]k");
    EXPECT_EQ(lyrics_file_for(files.path("a.mp3")), files.path("a.kra"));
    // The last four characters go, whatever the extension's length.
    files.write("song.lrc", "[00:01:00]x");
    // "song.mpeg" minus four characters leaves "song.", so song.lrc does not match and song..txt
    // does.
    EXPECT_EQ(lyrics_file_for(files.path("song.mpeg")), "");
    files.write("song..txt", "[00:01:00]x");
    EXPECT_EQ(lyrics_file_for(files.path("song.mpeg")), files.path("song..txt"));
    EXPECT_EQ(lyrics_file_for(files.path("none.mp3")), "");
}

TEST(LyricsFile, HeadersTimingAndEncodings) {
    test::InfoFiles files;
    const struct {
        const char* name;
        QByteArray bytes;
        bool word_timing;
        QString title, artist;
        bool given;
        qint64 ratio;
        bool bad_ratio;
    } rows[] = {
        {"line", "@TITLE=Song\r\n@ARTIST=Band\r\n[00:10:00]Hello\r\n[00:12:00]World\r\n", false,
         "Song", "Band", true, 0, false},
        {"word", "[00:10:00]Hel[00:11:00]lo[00:12:00]\r\n", true, "", "", false, 0, false},
        // Any letter case; the last of each header counts, an empty value included.
        {"case", "@title=first\r\n@Title=second\r\n@ARTIST=A\r\n@artist=\r\n@TimeRatio=0.9\r\n",
         false, "second", "", true, 100, false},
        {"ratio", "@TIMERATIO=1.05\r\n[00:01:00]x\r\n", false, "", "", false, -50, false},
        {"bad ratio", "@TIMERATIO=fast\r\n@TIMERATIO=1\r\n", false, "", "", false, 0, true},
        {"empty ratio", "@TIMERATIO=\r\n", false, "", "", false, 0, true},
        {"cp932", encode_cp932(u"@TITLE=夜の歌\r\n[00:01:00]こんにちは\r\n"), false, "夜の歌", "",
         true, 0, false},
        {"utf8 bom", "\xEF\xBB\xBF@TITLE=夜の歌\n[00:01:00]x\n", false, "夜の歌", "", true, 0,
         false},
        // Text in front of the first tag does not count towards the word-timing test.
        {"lead", "abc[00:01:00]Hello\n", false, "", "", false, 0, false},
        {"long lead", "0123456789a[00:01:00]x\n", true, "", "", false, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<LyricsText> text =
            read_lyrics_text(files.write(QString(row.name) + ".txt", row.bytes));
        // Every row's file exists, so a value is expected. Only the missing file at the end gives
        // none.
        ASSERT_TRUE(text);
        EXPECT_EQ(text->word_timing, row.word_timing);
        EXPECT_EQ(text->title, row.title);
        EXPECT_EQ(text->artist, row.artist);
        EXPECT_EQ(text->title_or_artist_given, row.given);
        EXPECT_EQ(text->ratio_adjustment, row.ratio);
        EXPECT_EQ(text->bad_ratio, row.bad_ratio);
    }
    EXPECT_FALSE(read_lyrics_text(files.path("missing.txt")));
}

// line.lrc wins over line.txt. Headers print first, then each timed line as its hundredths, a tab
// and its text, with text before the first tag dropped and the blank line skipped; [01:02.50] is
// 62.50 s, printed as 6250.
TEST(QubtoolLyrics, PrintsHeadersAndTimedLines) {
    test::InfoFiles files;
    files.write("line.lrc", encode_cp932(u"@title=夜の歌\r\n@ARTIST=Band\r\n@TIMERATIO=0.9\r\n"
                                         u"abc[00:10:00]こんにちは\r\n\r\n[01:02.50]World\r\n"));
    files.write("line.txt", "[00:00:00]ignored\r\n");
    const test::ToolRun line = test::run_qubtool({"lyrics", files.path("line.mp3")});
    EXPECT_EQ(line.exit_code, 0) << line.errors.toStdString();
    EXPECT_EQ(line.lines,
              QStringList({"source=line.lrc", "timing=line", "title=夜の歌", "artist=Band",
                           "ratio=100", "1000\tこんにちは", "6250\tWorld"}));

    files.write("word..kra", "@TITLE=W\n[00:01:00]Hel[00:01:50]lo [00:02:00]you[00:03:00]\n"
                             "[00:04:00]end\n");
    // Word-timed groups print joined as one line under the time of its first tag.
    EXPECT_EQ(test::run_qubtool({"lyrics", files.path("word.mpeg")}).lines,
              QStringList({"source=word..kra", "timing=word", "title=W", "artist=", "ratio=0",
                           "100\tHello you", "400\tend"}));

    files.write("plain.txt", "no tags here\r\n");
    files.write("bad.txt", "@TIMERATIO=x\r\n[00:01:00]a\r\n");
    // A file with no timed line, a bad ratio, or no lyrics file at all ends with exit code 1,
    // nothing on stdout and a message on stderr.
    for (const char* media : {"plain.mp3", "bad.mp3", "none.mp3"}) {
        const test::ToolRun run = test::run_qubtool({"lyrics", files.path(media)});
        EXPECT_EQ(run.exit_code, 1) << media;
        EXPECT_TRUE(run.lines.isEmpty()) << media;
        EXPECT_FALSE(run.errors.isEmpty()) << media;
    }
}

} // namespace
} // namespace qub
