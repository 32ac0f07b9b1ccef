/*
 * Pixel and twip arithmetic for dragging windows. The anchor is the press point in twips;
 * dragged_position() works in twips and rounds back to pixels, and kept_inside() clamps a
 * rectangle into an area.
 */
#include "app/windows/window_drag.h"

#include "common/numbers.h"

#include <algorithm>

namespace qub {

QPoint drag_anchor(const QPoint& pointer_px, double twips_per_pixel) {
    return {static_cast<int>(nearest_int(pointer_px.x() * twips_per_pixel)),
            static_cast<int>(nearest_int(pointer_px.y() * twips_per_pixel))};
}

QPoint dragged_position(const QPoint& old_pos_px, const QPoint& pointer_px,
                        const QPoint& anchor_twips, double twips_per_pixel, bool sideways_only) {
    const auto moved = [twips_per_pixel](int old_px, int pointer, int anchor) {
        // At 15 twips per pixel, with old x 100, pointer 25 and anchor 300 (a press at 20 px):
        // 1500 + 375 − 300 = 1575, which gives 105. A pointer still at 20 leaves the window at
        // 100.
        const double twips = old_px * twips_per_pixel + pointer * twips_per_pixel - anchor;
        return static_cast<int>(nearest_int(twips / twips_per_pixel));
    };
    const int x = moved(old_pos_px.x(), pointer_px.x(), anchor_twips.x());
    const int y =
        sideways_only ? old_pos_px.y() : moved(old_pos_px.y(), pointer_px.y(), anchor_twips.y());
    return {x, y};
}

QPoint kept_inside(const QRect& window, const QRect& area) {
    const auto inside = [](int start, int size, int area_start, int area_size) {
        // The min pulls the far edge inside the area; when the window is larger, that result is
        // below area_start, and the max puts the start back on area_start.
        return std::max(area_start, std::min(start, area_start + area_size - size));
    };
    return {inside(window.x(), window.width(), area.x(), area.width()),
            inside(window.y(), window.height(), area.y(), area.height())};
}

} // namespace qub
