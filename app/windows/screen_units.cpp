/*
 * Twips per pixel are 1440 divided by the logical DPI, e.g. 12 at 120 dpi.
 */
#include "app/windows/screen_units.h"

#include <QScreen>

namespace qub {

double twips_per_pixel(const QScreen* screen) {
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

} // namespace qub
