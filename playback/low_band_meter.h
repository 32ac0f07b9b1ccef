#pragma once

#include <QtGlobal>
#include <span>
#include <vector>

namespace qub {

// Measures the low band of the sound that plays, as the beat finding hears it: keeps what lies
// below about 150 Hz of a mono mix (a second-order low-pass) and gives the mean power of each
// 20 ms window, in decibels (0 dB: a full-scale square wave). Plain logic, run in the streaming
// thread; the stream's own time places the windows.
class LowBandMeter {
public:
    struct Window {
        qint64 middle_ms; // of the window, in stream time
        double db;
    };

    // Starts over at a sample rate (a new format); until then nothing is measured.
    void start(int rate);

    // Measures frames of the mono mix whose first frame plays at start_ns (stream time) and adds
    // the windows they complete to done. Frames that do not follow on from the ones before (a
    // seek, a gap) begin a new window; the unfinished one is dropped.
    void add(std::span<const float> mono, qint64 start_ns, std::vector<Window>& done);

private:
    void restart_at(qint64 start_ns);
    qint64 next_ns() const; // where frames that follow on start

    int rate_ = 0;
    qint64 window_frames_ = 0;
    // Low-pass coefficients and state (transposed direct form II).
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
    bool started_ = false;
    qint64 start_ns_ = 0; // of the first frame since the (re)start
    qint64 counted_ = 0;  // frames since the (re)start
    qint64 frames_ = 0;   // in the window being filled
    double sum_ = 0;
};

} // namespace qub
