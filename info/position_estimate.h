#pragma once

#include <QtGlobal>

namespace qub {

class TimeSource;

// The device as the estimate reads it.
class PositionDevice {
public:
    virtual ~PositionDevice() = default;
    virtual qint64 read_position() = 0;      // asks the device
    virtual quint64 commands() const = 0;    // how many position-moving commands were sent
    virtual qint64 track_length() const = 0; // where the position stops
};

// The media position for steps that come many times a second, without asking the device each
// time: the last reading moved on by the monotonic clock while the media plays. The device is
// read again every kReadEveryMs, after any command that may have moved the position (a seek, a
// pause, another file), and until two readings show the position moving. Within one run the
// answers never go back: where the clock ran ahead of the sound they wait for it.
class PositionEstimate {
public:
    PositionEstimate(TimeSource& time, PositionDevice& device);
    qint64 position_ms();

    static constexpr qint64 kReadEveryMs = 500;

private:
    TimeSource& time_;
    PositionDevice& device_;
    bool read_once_ = false;
    bool moving_ = false;
    quint64 commands_ = 0; // at the last reading
    qint64 read_at_ = 0;   // monotonic time of the last reading
    qint64 reading_ = 0;
    qint64 answered_ = 0; // the last answer
};

} // namespace qub
