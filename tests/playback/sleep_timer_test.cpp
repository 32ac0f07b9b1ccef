#include "playback/sleep_timer.h"
#include "tests/support/stepping_time.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Writes down what the timer does to the player, with the time: "1800000 say".
class RecordingPort final : public qub::SleepTimerPort {
public:
    explicit RecordingPort(const qub::TimeSource& time) : time_(time) {}
    void say_good_night() override { note(u"say"_s); }
    void set_stream_volume(double volume) override {
        volumes.push_back(volume);
        // The whole steps of the fade are enough to read the schedule.
        if (volume == 0.0 || volume == 1.0 || std::abs(volume - 0.5) < 1e-9)
            note(u"volume " + QString::number(volume));
    }
    void stop_playback() override { note(u"stop"_s); }
    void timer_ended() override { note(u"ended"_s); }

    QStringList log;
    std::vector<double> volumes;

private:
    void note(const QString& what) { log << QString::number(time_.now_ms()) + u' ' + what; }
    const qub::TimeSource& time_;
};

struct SleepRig {
    qub::test::SteppingTime time;
    RecordingPort host{time};
    qub::SleepTimer timer{time, host};
};

TEST(SleepTimer, SaysGoodNightFadesForTenSecondsThenStops) {
    SleepRig rig;
    rig.timer.set_minutes(30);
    rig.time.advance(30 * 60000 + 20000);
    EXPECT_EQ(rig.host.log, (QStringList{"1800000 say", "1805000 volume 0.5", "1810000 volume 0",
                                         "1810000 stop", "1810000 volume 1", "1810000 ended"}));
    // The fade goes down in even steps of a tenth of a second.
    ASSERT_EQ(rig.host.volumes.size(), 101u);
    EXPECT_DOUBLE_EQ(rig.host.volumes.front(), 0.99);
    for (std::size_t i = 1; i + 2 < rig.host.volumes.size(); ++i)
        EXPECT_NEAR(rig.host.volumes[i - 1] - rig.host.volumes[i], 0.01, 1e-9) << i;
    EXPECT_EQ(rig.timer.minutes(), 0);
}

TEST(SleepTimer, ChoosingAgainOrOffRestartsOrEndsIt) {
    SleepRig rig;
    rig.timer.set_minutes(15);
    rig.time.advance(10 * 60000);
    rig.timer.set_minutes(15); // counts afresh
    rig.time.advance(14 * 60000);
    EXPECT_TRUE(rig.host.log.isEmpty());
    rig.time.advance(60000 + 3000); // 3 s into the fade, then "オフ"
    rig.timer.set_minutes(0);
    rig.time.advance(60 * 60000);
    EXPECT_EQ(rig.host.log, (QStringList{"1500000 say", "1503000 volume 1"}));
    EXPECT_FALSE(rig.timer.fading());
}

} // namespace
