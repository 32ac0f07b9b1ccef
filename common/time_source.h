#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

namespace qub {

// A timer owned by the logic that uses it. The callback runs on the UI thread's event loop
// (or, with the stepping time source of the tests, from advance()).
class Timer {
public:
    virtual ~Timer() = default;
    virtual void start(int interval_ms) = 0; // (re)starts; repeats until stopped
    virtual void start_once(int delay_ms) = 0;
    virtual void stop() = 0;
    virtual bool is_active() const = 0;
    virtual int interval() const = 0;
    void set_callback(std::function<void()> callback) { callback_ = std::move(callback); }

protected:
    void fire() {
        if (callback_)
            callback_();
    }

private:
    std::function<void()> callback_;
};

// Where time-dependent logic gets its clock and timers. The application uses the real one;
// tests use a source whose time only moves when they say so.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual qint64 now_ms() const = 0; // monotonic milliseconds
    virtual std::unique_ptr<Timer> make_timer() = 0;
};

// Qt timers and the monotonic clock.
TimeSource& real_time_source();

} // namespace qub
