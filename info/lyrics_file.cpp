/*
 * Finds and reads karaoke lyrics files and decodes their time tags. read_lyrics_text splits a file
 * into lines and gathers its headers. parse_timed_line splits one word-timed line into plain text
 * and LineTiming slots, reading each tag through tag_time. It writes slots without clearing them,
 * so a reused LineTiming needs clear() before each line.
 */
#include "info/lyrics_file.h"

#include "common/file_io.h"
#include "common/numbers.h"
#include "common/text_codec.h"
#include "common/text_util.h"

#include <QFile>
#include <QLocale>
#include <cmath>

namespace qub {

namespace {

// Returns what follows a case-insensitive prefix; an empty rest still counts as found, so a bare
// "@TITLE=" sets an empty title.
std::optional<QString> header_value(QStringView line, QStringView header) {
    if (!line.startsWith(header, Qt::CaseInsensitive))
        return std::nullopt;
    return line.mid(header.size()).toString();
}

} // namespace

qint64 tag_time(QStringView line, qsizetype from) {
    const QStringView tag = line.mid(from, kTagLength);
    const qint64 minutes = leading_integer(tag.mid(1, 2));
    const qint64 seconds = leading_integer(tag.mid(4, 2));
    // For "[01:23:45]": 1 × 60 + 23 = 83, then "83" + "45" reads as 8345 hundredths.
    return leading_integer(QString(QString::number(minutes * 60 + seconds) + tag.mid(7, 2)));
}

QString lyrics_file_for(const QString& media_path) {
    // For "song.mp3" the stem is "song"; the endings are tried in order and the first existing
    // file wins.
    const QString stem = media_path.chopped(std::min<qsizetype>(4, media_path.size()));
    for (const char16_t* ending : {u".kra", u".lrc", u".txt"}) {
        const QString candidate = stem + QStringView(ending);
        if (QFile::exists(candidate))
            return candidate;
    }
    return {};
}

bool has_word_tag(QStringView line) {
    return line.indexOf(u'[', kTagLength + 1) >= 0;
}

QString parse_timed_line(QStringView line, LineTiming& timing) {
    QString text;
    timing.times[1] = tag_time(line);
    int n = 2;
    double sung_before = 0;
    for (qsizetype i = kTagLength; i < line.size(); ++i) {
        if (line[i] != u'[') {
            text += line[i];
            continue;
        }
        if (n < kTagSlots) {
            const auto slot = static_cast<std::size_t>(n);
            timing.times[slot] = std::max(tag_time(line, i), timing.times[slot - 1]);
            // Characters between the last tag and this one (i counts from 1 in this rule).
            timing.widths[slot - 1] = double(i + 1) - kTagLength * (n - 1) - sung_before;
            sung_before += timing.widths[slot - 1];
            // i + 1 counts the "[" itself, so the first group comes out one too wide; only
            // widths[1] drops it, while sung_before keeps it so later differences cancel it. For
            // "[00:01:00]ab[00:02:00]c[00:03:00]": widths[1] = 13 − 10 − 0 − 1 = 2, widths[2] = 24
            // − 20 − 3 = 1.
            if (n == 2)
                timing.widths[1] -= 1;
            ++n;
        }
        // With the loop's ++i this skips all ten characters from the "[", whether or not a slot
        // was left.
        i += kTagLength - 1;
    }
    if (!line.endsWith(u']') && n < kTagSlots) {
        const auto slot = static_cast<std::size_t>(n);
        timing.times[slot] = timing.times[slot - 1] + 1;
        timing.widths[slot - 1] = timing.widths[slot - 2];
    }
    return text;
}

QString strip_tags(QStringView line) {
    LineTiming unused;
    return parse_timed_line(line, unused);
}

std::optional<qint64> ratio_adjustment(QStringView value) {
    bool ok = false;
    const double v = QLocale::c().toDouble(value.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // The C locale reads "." as the decimal point whatever the user's locale; "0.75" gives (1 −
    // 0.75) × 1000 = 250, "1.5" gives −500.
    return nearest_int((1 - v) * 1000);
}

std::optional<LyricsText> read_lyrics_text(const QString& path) {
    const std::optional<QByteArray> bytes = read_file_bytes(path);
    if (!bytes)
        return std::nullopt;
    LyricsText text;
    text.lines = split_lines(decode_text(*bytes));
    for (const QString& line : std::as_const(text.lines)) {
        if (has_word_tag(line)) {
            text.word_timing = true;
            break;
        }
    }
    for (const QString& line : std::as_const(text.lines)) {
        if (const auto artist = header_value(line, u"@ARTIST=")) {
            text.artist = *artist;
            text.title_or_artist_given = text.title_or_artist_given || !artist->isEmpty();
        } else if (const auto title = header_value(line, u"@TITLE=")) {
            text.title = *title;
            text.title_or_artist_given = text.title_or_artist_given || !title->isEmpty();
        } else if (const auto ratio = header_value(line, u"@TIMERATIO=")) {
            const std::optional<qint64> adjustment = ratio_adjustment(*ratio);
            // bad_ratio stays set once any value fails, even if a later one is good;
            // ratio_adjustment keeps the last good value.
            text.bad_ratio = text.bad_ratio || !adjustment;
            if (adjustment)
                text.ratio_adjustment = *adjustment;
        }
    }
    return text;
}

} // namespace qub
