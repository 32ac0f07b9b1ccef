/*
 * Two ways of cutting the mask colour out of a picture: a region for the window's shape, and an
 * ARGB copy with mask pixels cleared for composited desktops.
 */
#include "app/windows/window_shape.h"

#include <QBitmap>

namespace qub {

QRegion shape_region(const QImage& picture, QRgb mask) {
    // A null picture gives an empty region.
    if (picture.isNull())
        return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    return QRegion(QBitmap::fromImage(rgb.createMaskFromColor(mask, Qt::MaskInColor)));
}

QImage with_mask_transparent(const QImage& picture, QRgb mask) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The OR forces alpha to opaque, so the match ignores the pixel's alpha; a match
            // becomes 0, fully transparent. `mask` must carry alpha 0xFF to match at all.
            if ((line[x] | 0xFF000000) == mask)
                line[x] = 0;
        }
    }
    return out;
}

} // namespace qub
