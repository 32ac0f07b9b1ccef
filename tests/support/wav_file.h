#pragma once

#include <QString>

namespace qub::test {

// Writes a silent 16-bit mono PCM WAVE file of the given length; false when it cannot.
bool write_silent_wav(const QString& path, int milliseconds, int rate = 8000);

// Writes a 16-bit mono PCM WAVE file at 44.1 kHz: a 440 Hz tone of tone_ms at half scale, then
// silence_ms of silence; false when it cannot.
bool write_tone_wav(const QString& path, int tone_ms, int silence_ms);

} // namespace qub::test
