#pragma once

#include <QString>

namespace qub::test {

// Writes a silent 16-bit mono PCM WAVE file of the given length; false when it cannot.
bool write_silent_wav(const QString& path, int milliseconds, int rate = 8000);

} // namespace qub::test
