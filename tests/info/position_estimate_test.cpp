#include "info/position_estimate.h"
#include "tests/support/stepping_time.h"

#include <gtest/gtest.h>

namespace qub::test {
namespace {

// A device whose position the test sets; it counts how often it is asked.
struct FakeDevice : PositionDevice {
    qint64 position = 0;
    quint64 sent = 0;
    qint64 length = 60000;
    int reads = 0;
    qint64 read_position() override {
        ++reads;
        return position;
    }
    quint64 commands() const override { return sent; }
    qint64 track_length() const override { return length; }
};

class PositionEstimateTest : public ::testing::Test {
protected:
    // Plays for ms: the device's position moves with the clock.
    void play(qint64 ms) {
        time.advance(ms);
        device.position += ms;
    }

    SteppingTime time;
    FakeDevice device;
    PositionEstimate estimate{time, device};
};

TEST_F(PositionEstimateTest, MovesWithTheClockBetweenReadingsOnceThePositionIsSeenMoving) {
    device.position = 1000;
    EXPECT_EQ(estimate.position_ms(), 1000);
    play(30);
    EXPECT_EQ(estimate.position_ms(), 1030); // read again: moving
    EXPECT_EQ(device.reads, 2);
    for (int step = 1; step < 16; ++step) {
        play(30);
        EXPECT_EQ(estimate.position_ms(), 1030 + 30 * step);
    }
    EXPECT_EQ(device.reads, 2);
    play(60);             // 510 ms after the last reading
    device.position += 7; // the sound ran a little ahead of the clock
    EXPECT_EQ(estimate.position_ms(), 1030 + 510 + 7);
    EXPECT_EQ(device.reads, 3);
}

TEST_F(PositionEstimateTest, ACommandToTheDeviceMakesItBeReadAgainAndMayGoBack) {
    device.position = 5000;
    estimate.position_ms();
    play(30);
    estimate.position_ms();
    // A jump back (the rewind), then a pause: each is read at once.
    device.position = 2000;
    ++device.sent;
    time.advance(30);
    EXPECT_EQ(estimate.position_ms(), 2000);
    ++device.sent;
    time.advance(30);
    EXPECT_EQ(estimate.position_ms(), 2000);
    time.advance(30);
    EXPECT_EQ(estimate.position_ms(), 2000); // paused: not moving, nothing estimated
    EXPECT_EQ(device.reads, 5);
}

TEST_F(PositionEstimateTest, WaitsForTheSoundWhenTheClockRanAheadAndStopsAtTheEnd) {
    device.position = 1000;
    estimate.position_ms();
    play(30);
    estimate.position_ms();
    time.advance(500);                       // the sound stalled for half a second
    EXPECT_EQ(estimate.position_ms(), 1030); // read again: the stall is seen
    time.advance(30);
    EXPECT_EQ(estimate.position_ms(), 1030);
    device.length = 1100;
    play(40);
    EXPECT_EQ(estimate.position_ms(), 1070);
    play(30);
    time.advance(200);
    EXPECT_EQ(estimate.position_ms(), 1100);
}

} // namespace
} // namespace qub::test
