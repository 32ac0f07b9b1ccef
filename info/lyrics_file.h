#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace qub {

// A time tag is ten characters: "[", two of minutes, a separator, two of seconds, a separator,
// two of hundredths and a closing character. Separators and the closing character are not
// looked at, so [01:23:45] and [01:23.45] read alike.
inline constexpr int kTagLength = 10;
// Tags one line of word timing can hold; slot 0 is never a tag.
inline constexpr int kTagSlots = 128;

// The time in hundredths of the tag that starts at index `from` of the line: minutes × 60 +
// seconds written in decimal, the two hundredths characters appended, the whole read as a
// leading number (each field that does not start with a digit counts as 0).
qint64 tag_time(QStringView line, qsizetype from = 0);

// The lyrics file beside a media file: the path without its last four characters, plus ".kra",
// else ".lrc", else ".txt"; "" when none exists.
QString lyrics_file_for(const QString& media_path);

// A line that puts a "[" at character 12 or later makes the whole file word timed.
bool has_word_tag(QStringView line);

// Times and group widths of one word-timed line: times[k] is when group k starts (hundredths),
// widths[k] its character count; -1 marks a free slot. Group k is sung from times[k] to
// times[k + 1].
struct LineTiming {
    std::array<qint64, kTagSlots> times;
    std::array<double, kTagSlots> widths;
    LineTiming() { clear(); }
    void clear() {
        times.fill(-1);
        widths.fill(-1);
    }
};

// Parses a timed line that starts with its first tag: the text without tags, and its timing.
// A tag earlier than the one before it counts as that one's time (its group lasts no time); a
// line that does not end with a tag gets a last group of one hundredth, as wide as the group
// before it. Tags past the slots are dropped with their ten characters.
QString parse_timed_line(QStringView line, LineTiming& timing);
// The text of a timed line without any of its tags.
QString strip_tags(QStringView line);

// A lyrics file read whole: its lines and what its headers say. Headers are recognised in any
// letter case wherever they stand, and the last of each kind counts.
struct LyricsText {
    QStringList lines;
    bool word_timing = false;
    QString title;
    QString artist;
    bool title_or_artist_given = false; // some @TITLE= or @ARTIST= line had a value
    qint64 ratio_adjustment = 0;        // (1 - v) × 1000 of @TIMERATIO=v, made whole
    bool bad_ratio = false;             // a @TIMERATIO= value that is not a number
};

// Reads and decodes (CP932, or UTF-8 by the program's text rule) a lyrics file; nullopt when
// it cannot be read.
std::optional<LyricsText> read_lyrics_text(const QString& path);

// The ratio adjustment of a @TIMERATIO= value; nullopt when the value is not a number.
std::optional<qint64> ratio_adjustment(QStringView value);

} // namespace qub
