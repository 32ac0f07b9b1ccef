#pragma once

namespace qub {

// Uniform draws in [0, 1) for the face pauses and touch picks; tests script their own.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next_unit() = 0;
};

// The process-wide generator.
RandomSource& system_random();

} // namespace qub
