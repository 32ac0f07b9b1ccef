#pragma once

#include <QtGlobal>
#include <functional>

namespace qub {

class TimeSource;

// The media position for steps that come many times a second, without asking the device each
// time: the last reading moved on by the monotonic clock while the media plays. The device is
// read again every kReadEveryMs, after any command that may have moved the position (a seek, a
// pause, another file), and until two readings show the position moving. Within one run the
// answers never go back: where the clock ran ahead of the sound they wait for it.
class PositionEstimate {
public:
    struct Device {
        std::function<qint64()> read_position; // asks the device
        std::function<quint64()> commands;     // how many position-moving commands were sent
        std::function<qint64()> length;        // the track length, where the position stops
    };

    PositionEstimate(TimeSource& time, Device device);
    qint64 position_ms();

    static constexpr qint64 kReadEveryMs = 500;

private:
    TimeSource& time_;
    Device device_;
    bool read_once_ = false;
    bool moving_ = false;
    quint64 commands_ = 0; // at the last reading
    qint64 read_at_ = 0;   // monotonic time of the last reading
    qint64 reading_ = 0;
    qint64 answered_ = 0; // the last answer
};

} // namespace qub
