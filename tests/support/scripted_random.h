#pragma once

#include "skin/random_source.h"

#include <deque>

namespace qub::test {

// Hands out the draws a test lists, then 0.
class ScriptedRandom final : public RandomSource {
public:
    double next_unit() override {
        if (draws.empty())
            return 0;
        const double r = draws.front();
        draws.pop_front();
        return r;
    }
    std::deque<double> draws;
};

} // namespace qub::test
