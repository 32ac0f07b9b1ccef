/*
 * Implements LowBandMeter. start sets the rate, the window length and the low-pass coefficients,
 * and clears everything else. add runs each sample through the filter and sums the squared output.
 * Every window_frames_ frames it emits one window and begins the next. When a buffer does not
 * start where the previous frames left off, restart_at resets the timing and the filter state, and
 * the counting begins again.
 */
#include "playback/low_band_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace qub {

namespace {
constexpr double kCutoffHz = 150;
constexpr qint64 kWindowMs = 20;
constexpr qint64 kNsPerMs = 1000000;
constexpr qint64 kNsPerSecond = 1000000000;
} // namespace

void LowBandMeter::start(int rate) {
    *this = LowBandMeter();
    // A rate of zero or less leaves rate_ at 0, so add ignores every buffer until a later start
    // gets a valid rate.
    if (rate <= 0)
        return;
    rate_ = rate;
    // At 48000 Hz a window is 48000*20/1000 = 960 frames. The floor of 1 keeps rates below 50 Hz
    // from giving a window of 0 frames.
    window_frames_ = std::max<qint64>(1, qint64(rate) * kWindowMs / 1000);
    // A Butterworth low-pass (Q = 1/√2) by the bilinear transform.
    const double w0 = 2 * std::numbers::pi * std::min(kCutoffHz, rate / 4.0) / rate;
    // w0 caps the cutoff at a quarter of the rate, well under Nyquist; a 400 Hz rate gives a 100
    // Hz cutoff. alpha is sin(w0)/(2Q) with Q = 1/√2.
    const double alpha = std::sin(w0) / std::numbers::sqrt2;
    const double cosw = std::cos(w0);
    const double a0 = 1 + alpha;
    b0_ = (1 - cosw) / 2 / a0;
    b1_ = (1 - cosw) / a0;
    b2_ = b0_;
    a1_ = -2 * cosw / a0;
    a2_ = (1 - alpha) / a0;
}

void LowBandMeter::restart_at(qint64 start_ns) {
    started_ = true;
    start_ns_ = start_ns;
    counted_ = 0;
    frames_ = 0;
    sum_ = 0;
    z1_ = z2_ = 0;
}

void LowBandMeter::add(std::span<const float> mono, qint64 start_ns, std::vector<Window>& done) {
    if (rate_ == 0 || mono.empty())
        return;
    // A buffer more than 20 ms away from where the last one should end counts as a jump. At 48
    // kHz, 960 frames from 0 ns expect the next buffer at 20 ms, so one stamped 45 ms restarts.
    if (!started_ || std::abs(start_ns - next_ns()) > kWindowMs * kNsPerMs)
        restart_at(start_ns);
    for (const float sample : mono) {
        const double out = b0_ * sample + z1_;
        z1_ = b1_ * sample - a1_ * out + z2_;
        z2_ = b2_ * sample - a2_ * out;
        sum_ += out * out;
        ++counted_;
        if (++frames_ == window_frames_) {
            // Placed by the frames counted since the start, so rounding never drifts.
            const qint64 middle_frame = counted_ - window_frames_ / 2;
            const double power = sum_ / double(window_frames_);
            done.push_back({(start_ns_ + middle_frame * kNsPerSecond / rate_) / kNsPerMs,
                            10 * std::log10(std::max(power, 1e-20))});
            frames_ = 0;
            sum_ = 0;
        }
    }
}

qint64 LowBandMeter::next_ns() const {
    return start_ns_ + counted_ * kNsPerSecond / rate_;
}

} // namespace qub
