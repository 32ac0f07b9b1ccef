/*
 * Checks BeatFinder on synthetic click tracks that are measured through LowBandMeter the way the
 * player measures them. Beats must land within 50 ms of a click, and each click after the first
 * second must bring exactly one beat. A steady tone and silence must give no beats, the tempo must
 * carry beats across a two-second gap, and a jump back in stream time must reset the tempo.
 */
#include "playback/beat_finder.h"
#include "playback/low_band_meter.h"

#include <QString>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 8000;
// This is the meter's window length, so heard.tempo[k] follows the window that ends at (k+1)·20
// ms.
constexpr int kWindowMs = 20;

// A kick-like click: 60 ms of an 80 Hz tone that dies away.
double click_sample(double since_click_s) {
    if (since_click_s < 0 || since_click_s > 0.06)
        return 0;
    // exp(-50·t) falls to about 5% of its start by 60 ms, where the click is cut off; at 80 Hz the
    // click sits in the meter's low band.
    return 0.8 * std::exp(-since_click_s * 50) *
           std::sin(2 * std::numbers::pi * 80 * since_click_s);
}

struct Track {
    int length_ms = 0;
    std::function<double(double)> sample; // seconds → value in [-1, 1]
    std::vector<qint64> clicks;           // ms; where beats belong
};

Track click_track(double bpm, int length_ms, int gap_from_ms = 0, int gap_to_ms = 0) {
    Track track;
    track.length_ms = length_ms;
    // At 120 bpm the period is 500 ms, so a 10000 ms track has 20 clicks at 0, 500, … 9500; at 90
    // bpm, 666.67 ms rounds to 0, 667, 1333, ….
    const double period_ms = 60000.0 / bpm;
    for (double at = 0; at < length_ms; at += period_ms)
        track.clicks.push_back(qint64(std::lround(at)));
    std::vector<double> sounding;
    // Clicks in [gap_from_ms, gap_to_ms) stay in track.clicks as places where beats belong, but
    // they make no sound; with the defaults 0 and 0, every click sounds.
    for (qint64 c : track.clicks) {
        if (c < gap_from_ms || c >= gap_to_ms)
            sounding.push_back(double(c) / 1000);
    }
    track.sample = [sounding](double t) {
        double v = 0;
        for (double c : sounding)
            v += click_sample(t - c);
        return v;
    };
    return track;
}

struct Heard {
    std::vector<qint64> beats;
    std::vector<double> tempo; // after each window
};

// Measures the track as the player does (its low band, 10 ms buffers at a time) and feeds the
// finder.
Heard listen(const Track& track) {
    qub::LowBandMeter meter;
    meter.start(kRate);
    qub::BeatFinder finder;
    Heard heard;
    constexpr int kBufferMs = 10;
    // 8000 Hz × 10 ms gives 80 samples per buffer.
    std::vector<float> buffer(kRate * kBufferMs / 1000);
    std::vector<qub::LowBandMeter::Window> windows;
    for (int start = 0; start < track.length_ms; start += kBufferMs) {
        for (std::size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = float(track.sample(double(start) / 1000 + double(i) / kRate));
        windows.clear();
        // The start in ms is turned into the stream time in ns that the meter takes.
        meter.add(buffer, qint64(start) * 1000000, windows);
        for (const qub::LowBandMeter::Window& window : windows) {
            if (const auto beat = finder.feed(window.middle_ms, window.db))
                heard.beats.push_back(*beat);
            // The tempo is recorded after every window, beat or not, so heard.tempo has one entry
            // per 20 ms window.
            heard.tempo.push_back(finder.tempo_bpm());
        }
    }
    return heard;
}

qint64 distance_to_nearest(qint64 at, const std::vector<qint64>& clicks) {
    // When no click exists, this large value stands, so any distance check fails.
    qint64 best = 1 << 30;
    for (qint64 c : clicks)
        best = std::min(best, std::abs(at - c));
    return best;
}

TEST(BeatFinder, BeatsFallOnTheClicksAndNowhereElse) {
    const Track track = click_track(120, 10000);
    const Heard heard = listen(track);
    for (qint64 beat : heard.beats)
        EXPECT_LE(distance_to_nearest(beat, track.clicks), 50) << "beat at " << beat;
    // Every click after the first second brings exactly one beat.
    for (qint64 click : track.clicks) {
        if (click < 1000)
            continue;
        const auto near = std::count_if(heard.beats.begin(), heard.beats.end(),
                                        [click](qint64 b) { return std::abs(b - click) <= 50; });
        EXPECT_EQ(near, 1) << "click at " << click;
    }
    EXPECT_NEAR(heard.tempo.back(), 120, 3);
}

TEST(BeatFinder, NoBeatsInASteadyToneOrSilence) {
    const std::vector<Track> quiet = {
        {8000, [](double t) { return 0.5 * std::sin(2 * std::numbers::pi * 80 * t); }, {}},
        {8000, [](double) { return 0.0; }, {}},
    };
    for (const Track& track : quiet) {
        const Heard heard = listen(track);
        EXPECT_TRUE(heard.beats.empty())
            << heard.beats.size() << " beats, first at " << heard.beats.front();
        EXPECT_EQ(heard.tempo.back(), 0);
    }
}

TEST(BeatFinder, TempoCarriesTheBeatsThroughAShortGap) {
    // 90 bpm; the clicks between 6 s and 8 s are missing.
    const Track track = click_track(90, 12000, 6000, 8000);
    const Heard heard = listen(track);
    for (qint64 beat : heard.beats)
        EXPECT_LE(distance_to_nearest(beat, track.clicks), 50) << "beat at " << beat;
    // The clicks that the gap left out still get their beats.
    for (const qint64 missing : {6000, 6667, 7333}) {
        EXPECT_LE(distance_to_nearest(missing, heard.beats), 50)
            << "no beat for " << missing << " in " << ::testing::PrintToString(heard.beats);
    }
    // 8000 / 20 − 1 = 399 is the window covering 7980–8000 ms, the last one before the clicks
    // sound again.
    const std::size_t gap_end_window = 8000 / kWindowMs - 1;
    EXPECT_NEAR(heard.tempo[gap_end_window], 90, 3);
    EXPECT_NEAR(heard.tempo.back(), 90, 3);
}

TEST(BeatFinder, ASeekForgetsTheTempo) {
    qub::BeatFinder finder;
    // Loud windows every 500 ms, then the stream time jumps back: nothing carries over.
    for (int start = 0; start < 6000; start += kWindowMs)
        finder.feed(start, start % 500 == 0 ? -10 : -40);
    ASSERT_GT(finder.tempo_bpm(), 0);
    // Time 100 ms comes after 5980 ms, so the finder sees it as a seek.
    EXPECT_FALSE(finder.feed(100, -10).has_value());
    EXPECT_EQ(finder.tempo_bpm(), 0);
}

} // namespace
