#pragma once

class QScreen;

namespace qub {

// Twips (1/1440 inch) per pixel of a screen, from its real logical DPI: 15 at 96 dpi.
// A missing screen counts as 96 dpi.
double twips_per_pixel(const QScreen* screen);

} // namespace qub
