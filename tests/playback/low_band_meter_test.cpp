#include "playback/low_band_meter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

using qub::LowBandMeter;

constexpr int kRate = 44100;
constexpr qint64 kMs = 1000000; // ns

// Feeds a sine in 10 ms buffers from start_ms on and returns the windows it completes.
std::vector<LowBandMeter::Window> measure(LowBandMeter& meter, double hz, double amplitude,
                                          qint64 start_ms, int length_ms) {
    std::vector<LowBandMeter::Window> windows;
    std::vector<float> buffer(kRate / 100);
    for (int at = 0; at < length_ms; at += 10) {
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            const double t = double(at) / 1000 + double(i) / kRate;
            buffer[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * t));
        }
        meter.add(buffer, (start_ms + at) * kMs, windows);
    }
    return windows;
}

TEST(LowBandMeter, HearsTheBassAndNotTheRest) {
    struct Case {
        double hz;
        double amplitude;
        double min_db, max_db;
    };
    // A sine of amplitude a has the mean power a²/2: 0.5 → −9 dB.
    const Case cases[] = {
        {60, 0.5, -10, -8},     // a bass line passes whole
        {100, 0.5, -10.5, -8},  // so does a kick drum
        {2000, 0.5, -200, -50}, // a voice or a cymbal hardly counts
        {60, 0.0, -200, -150},  // silence
    };
    for (const Case& c : cases) {
        LowBandMeter meter;
        meter.start(kRate);
        const auto windows = measure(meter, c.hz, c.amplitude, 0, 1000);
        ASSERT_EQ(windows.size(), 50u) << c.hz << " Hz";
        // After the filter has settled.
        for (std::size_t i = 5; i < windows.size(); ++i) {
            EXPECT_GE(windows[i].db, c.min_db) << c.hz << " Hz, window " << i;
            EXPECT_LE(windows[i].db, c.max_db) << c.hz << " Hz, window " << i;
        }
    }
}

TEST(LowBandMeter, WindowsFollowTheStreamTimeAndStartAgainAfterAJump) {
    LowBandMeter meter;
    meter.start(kRate);
    // 10 ms buffers from 5 s on: windows of 20 ms, placed by their middles.
    auto windows = measure(meter, 60, 0.5, 5000, 105);
    ASSERT_EQ(windows.size(), 5u);
    for (std::size_t i = 0; i < windows.size(); ++i)
        EXPECT_EQ(windows[i].middle_ms, 5010 + 20 * qint64(i));
    // A seek to 20 s: the half-filled window is dropped, the grid starts at the new time.
    windows = measure(meter, 60, 0.5, 20000, 40);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].middle_ms, 20010);
    EXPECT_EQ(windows[1].middle_ms, 20030);
    // Without a format nothing is measured.
    LowBandMeter unstarted;
    EXPECT_TRUE(measure(unstarted, 60, 0.5, 0, 100).empty());
}

} // namespace
