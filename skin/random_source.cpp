/*
 * Supplies the process-wide random source, backed by Qt's global generator and created once, on
 * first use.
 */
#include "skin/random_source.h"

#include <QRandomGenerator>

namespace qub {

namespace {
class SystemRandom final : public RandomSource {
public:
    double next_unit() override { return QRandomGenerator::global()->generateDouble(); }
};
} // namespace

RandomSource& system_random() {
    static SystemRandom random;
    return random;
}

} // namespace qub
