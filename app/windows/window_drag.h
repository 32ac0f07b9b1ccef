#pragma once

#include <QPoint>
#include <QRect>

namespace qub {

// The drag anchor: where the left button went down inside the window (or the pressed
// control), in twips.
QPoint drag_anchor(const QPoint& pointer_px, double twips_per_pixel);

// The window's new top-left (pixels) while the left button drags it: old + pointer − anchor,
// counted in twips; with the stick-to-bottom flag the window moves sideways only.
QPoint dragged_position(const QPoint& old_pos_px, const QPoint& pointer_px,
                        const QPoint& anchor_twips, double twips_per_pixel, bool sideways_only);

// The window's top-left moved the least that brings `window` inside `area` (the screen's
// available area); a window larger than the area keeps its top-left edge on the area's.
QPoint kept_inside(const QRect& window, const QRect& area);

} // namespace qub
