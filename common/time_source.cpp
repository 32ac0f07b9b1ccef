/*
 * Implements the real time source: a monotonic clock started when the singleton is first
 * requested, and timers that wrap a QTimer and forward its timeout to the base class callback.
 */
#include "common/time_source.h"

#include <QElapsedTimer>
#include <QTimer>

namespace qub {

namespace {

class QtTimer final : public Timer {
public:
    QtTimer() {
        // Precise timing keeps short intervals, such as 30 ms steps, close to what was asked.
        timer_.setTimerType(Qt::PreciseTimer);
        // The connection's context is timer_ itself, so it ends when the QtTimer is destroyed.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { fire(); });
    }
    void start(int interval_ms) override {
        timer_.setSingleShot(false);
        timer_.start(interval_ms);
    }
    void start_once(int delay_ms) override {
        timer_.setSingleShot(true);
        timer_.start(delay_ms);
    }
    void stop() override { timer_.stop(); }
    bool is_active() const override { return timer_.isActive(); }
    int interval() const override { return timer_.interval(); }

private:
    QTimer timer_;
};

class RealTimeSource final : public TimeSource {
public:
    RealTimeSource() { clock_.start(); }
    qint64 now_ms() const override { return clock_.elapsed(); }
    std::unique_ptr<Timer> make_timer() override { return std::make_unique<QtTimer>(); }

private:
    QElapsedTimer clock_;
};

} // namespace

TimeSource& real_time_source() {
    // Created on the first call, so now_ms counts from that call, not from program start.
    static RealTimeSource source;
    return source;
}

} // namespace qub
