#pragma once

#include "info/track_tags.h"

#include <QString>
#include <array>

class QFile;

namespace qub {

// The text atoms of classic QuickTime user data ("moov/udta/©nam" and its kin), which movies
// made before MP4's item list carry: title, artist, album, comment, year and genre. A field the
// file lacks stays empty; a damaged atom ends the search.
std::array<QString, kTagFieldCount> read_quicktime_text(QFile& file);

} // namespace qub
