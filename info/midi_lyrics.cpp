/*
 * Builds word-timed lyrics from a standard MIDI file. read_track scans each MTrk chunk for lyric,
 * text and tempo meta events. The events are merged across tracks and sorted by tick, and the
 * ticks are turned into hundredths through the merged tempo map. The words are then joined into
 * lines of [mm:ss:hh] tags that parse_timed_line reads. Text events are used only when the file
 * has no lyric events.
 */
#include "info/midi_lyrics.h"

#include "common/file_io.h"
#include "common/text_codec.h"
#include "info/media_info.h"

#include <algorithm>
#include <map>
#include <vector>

namespace qub {

namespace {

struct Event {
    qint64 tick = 0;
    QByteArray text;
};

struct Track {
    std::vector<Event> lyrics;      // FF 05
    std::vector<Event> texts;       // FF 01
    std::map<qint64, int> tempos;   // tick -> microseconds per quarter note
};

// A variable-length quantity at `at`; false past the end.
bool read_number(const QByteArray& bytes, qsizetype& at, qint64& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= bytes.size())
            return false;
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        // Seven bits per byte, the high bit meaning more follows: 0x81 0x00 gives 128. After four
        // bytes it stops even if the last says more follows.
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    return true;
}

quint32 big_endian(const QByteArray& bytes, qsizetype at, int width) {
    quint32 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Reads the events of one track chunk's body; stops quietly at anything malformed.
void read_track(const QByteArray& body, Track& track) {
    qsizetype at = 0;
    qint64 tick = 0;
    unsigned char status = 0;
    while (at < body.size()) {
        qint64 delta = 0;
        if (!read_number(body, at, delta) || at >= body.size())
            return;
        tick += delta;
        auto byte = static_cast<unsigned char>(body[at]);
        if (byte == 0xFF) {
            if (at + 1 >= body.size())
                return;
            const auto type = static_cast<unsigned char>(body[at + 1]);
            at += 2;
            qint64 length = 0;
            if (!read_number(body, at, length) || at + length > body.size())
                return;
            const QByteArray data = body.mid(at, length);
            at += length;
            if (type == 0x05)
                track.lyrics.push_back({tick, data});
            else if (type == 0x01)
                track.texts.push_back({tick, data});
            else if (type == 0x51 && length == 3)
                track.tempos[tick] = int(big_endian(data, 0, 3));
            else if (type == 0x2F)
                return;
            continue;
        }
        if (byte == 0xF0 || byte == 0xF7) {
            ++at;
            qint64 length = 0;
            if (!read_number(body, at, length))
                return;
            at += length;
            continue;
        }
        // A status byte is kept as running status; a data byte here reuses the last one.
        if (byte & 0x80) {
            status = byte;
            ++at;
        } else if (!status) {
            return; // running status without a status
        }
        const int high = status & 0xF0;
        // Program change and channel pressure take one data byte, other channel messages two.
        at += (high == 0xC0 || high == 0xD0) ? 1 : 2;
    }
}

QString tag(qint64 hundredths) {
    // The clamp keeps minutes at two digits: 599999 is [99:59:99]; 8345 gives [01:23:45].
    hundredths = std::clamp<qint64>(hundredths, 0, 599999);
    return QStringLiteral("[%1:%2:%3]")
        .arg(hundredths / 6000, 2, 10, QLatin1Char('0'))
        .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

struct Word {
    qint64 hundredths;
    QString text;
    bool new_line;
};

} // namespace

std::optional<LyricsText> midi_lyrics(const QByteArray& smf) {
    if (!smf.startsWith("MThd") || smf.size() < 14)
        return std::nullopt;
    const int division = int(big_endian(smf, 12, 2));
    if (division == 0 || (division & 0x8000))
        return std::nullopt; // time code divisions are not used by karaoke files
    Track all;
    // The first chunk is skipped by its own length field; chunks other than MTrk are skipped the
    // same way.
    qsizetype at = 8 + big_endian(smf, 4, 4);
    while (at + 8 <= smf.size()) {
        const qsizetype length = big_endian(smf, at + 4, 4);
        if (smf.mid(at, 4) == "MTrk") {
            Track track;
            read_track(smf.mid(at + 8, length), track);
            all.lyrics.insert(all.lyrics.end(), track.lyrics.begin(), track.lyrics.end());
            all.texts.insert(all.texts.end(), track.texts.begin(), track.texts.end());
            // std::map::insert keeps an existing key, so at a tick set by two tracks the earlier
            // track's tempo stays.
            all.tempos.insert(track.tempos.begin(), track.tempos.end());
        }
        at += 8 + length;
    }
    std::vector<Event> events = all.lyrics;
    if (events.empty()) {
        for (const Event& text : all.texts) {
            if (!text.text.startsWith('@'))
                events.push_back(text);
        }
    }
    if (events.empty())
        return std::nullopt;
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });

    // Ticks to hundredths through the tempo map (120 beats a minute until told otherwise).
    const auto hundredths = [&all, division](qint64 tick) {
        double micro = 0;
        qint64 last_tick = 0;
        int tempo = 500000;
        for (const auto& [change, value] : all.tempos) {
            if (change >= tick)
                break;
            micro += double(change - last_tick) * tempo / division;
            last_tick = change;
            tempo = value;
        }
        micro += double(tick - last_tick) * tempo / division;
        // With division 480 and no tempo event, tick 960 is 960 × 500000 / 480 = 1,000,000
        // microseconds, 100 hundredths; any remainder is cut off.
        return qint64(micro / 10000.0);
    };

    std::vector<Word> words;
    bool line_ends = true;
    for (const Event& event : events) {
        QString text = decode_text(event.text);
        bool new_line = line_ends;
        // A leading slash or backslash starts a new line; a CR or LF in a word makes the next word
        // start one.
        if (text.startsWith(u'/') || text.startsWith(u'\\')) {
            new_line = true;
            text.remove(0, 1);
        }
        line_ends = text.contains(u'\r') || text.contains(u'\n');
        text.remove(u'\r');
        text.remove(u'\n');
        // A "[" would be read as a tag by has_word_tag and parse_timed_line, so it becomes "(".
        text.replace(u'[', u'(');
        words.push_back({hundredths(event.tick), text, new_line || words.empty()});
    }

    LyricsText result;
    result.word_timing = true;
    QString line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        line += tag(words[i].hundredths) + words[i].text;
        const bool last_of_line = i + 1 == words.size() || words[i + 1].new_line;
        if (last_of_line) {
            // A line's closing tag is the next word's time, at most one second after its last
            // word: last word at 500, next at 700 gives 600, next at 550 gives 550, and the file's
            // last line gets 600.
            const qint64 limit = words[i].hundredths + 100;
            const qint64 end = i + 1 < words.size() ? std::min(words[i + 1].hundredths, limit)
                                                    : limit;
            result.lines << line + tag(std::max(end, words[i].hundredths));
            line.clear();
        }
    }
    return result;
}

std::optional<LyricsText> midi_lyrics_of(const QString& media_path) {
    // The header check reads only the start of the file, so a file that is not MIDI is never read
    // whole.
    if (midi_check(media_path) != u"MThd")
        return std::nullopt;
    const std::optional<QByteArray> bytes = read_file_bytes(media_path);
    return bytes ? midi_lyrics(*bytes) : std::nullopt;
}

} // namespace qub
