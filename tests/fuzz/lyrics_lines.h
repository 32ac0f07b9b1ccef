#pragma once

#include "info/lyrics_file.h"

// Takes the lines of a lyrics text the way the karaoke sings them: each line holding a "[" from
// there on, its first time, its text without tags and its word timing.
namespace qub::fuzz {

inline void sing(const LyricsText& text) {
    LineTiming timing;
    for (const QString& line : text.lines) {
        const qsizetype bracket = line.indexOf(u'[');
        if (bracket < 0)
            continue;
        const QStringView timed = QStringView(line).mid(bracket);
        tag_time(timed);
        strip_tags(timed);
        timing.clear();
        parse_timed_line(timed, timing);
    }
}

} // namespace qub::fuzz
