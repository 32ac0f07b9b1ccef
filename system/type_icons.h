#pragma once

#include <QImage>
#include <QString>

namespace qub {

// The program's own icon set for the file types it registers, drawn in the default skin's
// colours and lines: a page with a folded corner, a band with the kind's name and a mark
// (a note for sound, a film frame for video, headphones for the player's own files).

// The icon's theme name for an icon index of the association table ("qubmp-wave", ...); ""
// for an index that names no icon.
QString type_icon_name(int icon_index);

// The icon at size × size pixels; a null image for an index that names no icon.
QImage draw_type_icon(int icon_index, int size);

} // namespace qub
