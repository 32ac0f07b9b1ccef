#pragma once

#include "info/lyrics_file.h"

#include <QByteArray>
#include <optional>

namespace qub {

// The words a standard MIDI file carries for karaoke: its lyric events (FF 05), or, in a file
// without them, its text events (FF 01, the .kar convention; those starting with "@" are that
// convention's headers). A "/" or "\" at the start of an event, or a line end inside it, starts
// a new line. The result reads as a word-timed lyrics file would: one tag per event, timed from
// the file's tempo map, each line closed by the next line's first time (at most a second
// later). nullopt for a file that is no MIDI file or carries no words.
std::optional<LyricsText> midi_lyrics(const QByteArray& smf);
// The same for a media file, when it is a MIDI file.
std::optional<LyricsText> midi_lyrics_of(const QString& media_path);

} // namespace qub
