#pragma once

#include <QString>
#include <memory>

namespace qub {

class Timer;
class TimeSource;

// What the sleep timer does to the player when it runs out.
class SleepTimerPort {
public:
    virtual ~SleepTimerPort() = default;
    virtual void say_good_night() = 0;
    virtual void set_stream_volume(double volume) = 0; // 0 to 1, the stream's own
    virtual void stop_playback() = 0;
    virtual void timer_ended() = 0; // the menu shows "オフ" again
};

// "おやすみタイマー": after the chosen minutes she says good night, the sound fades out over
// ten seconds and playback stops; then the stream's volume is whole again for the next play.
class SleepTimer {
public:
    static constexpr int kFadeMs = 10000;
    static constexpr int kFadeStepMs = 100;

    SleepTimer(TimeSource& time, SleepTimerPort& port);
    ~SleepTimer();

    // 0 turns the timer off (a fade under way ends, the volume comes back); other values start
    // it afresh.
    void set_minutes(int minutes);
    int minutes() const { return minutes_; }
    bool fading() const { return fade_ms_ >= 0; }

private:
    void run_out();
    void fade_step();

    SleepTimerPort& port_;
    std::unique_ptr<Timer> countdown_;
    std::unique_ptr<Timer> fade_;
    int minutes_ = 0;
    int fade_ms_ = -1; // time into the fade; -1 when none runs
};

} // namespace qub
