#pragma once

#include <QImage>
#include <QRegion>

namespace qub {

// The mask colour cut out of skinned windows: red 128, green 64, blue 64 (4210816).
inline constexpr QRgb kMaskColour = 0xFF804040;

// The part of a picture that is not the mask colour, as a region in the picture's pixels.
QRegion shape_region(const QImage& picture, QRgb mask = kMaskColour);

// The picture with every mask-colour pixel made transparent, for desktops that composite
// windows: the edge is then clean whether or not the window system honours the shape.
QImage with_mask_transparent(const QImage& picture, QRgb mask = kMaskColour);

} // namespace qub
