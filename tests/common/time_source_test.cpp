/*
 * Checks the stepping test clock: one advance fires repeating and one-shot timers in due order,
 * and now_ms reads each timer's due time inside its callback. A one-shot timer goes inactive after
 * firing, and a stopped timer stays silent.
 */
#include "tests/support/stepping_time.h"

#include <gtest/gtest.h>

namespace {

TEST(SteppingTime, TimersFireInDueOrderAtTheirOwnTimes) {
    qub::test::SteppingTime time;
    auto fast = time.make_timer();
    auto once = time.make_timer();
    std::vector<std::pair<char, qint64>> fired;
    fast->set_callback([&] { fired.emplace_back('f', time.now_ms()); });
    once->set_callback([&] { fired.emplace_back('o', time.now_ms()); });
    fast->start(100);
    once->start_once(150);
    time.advance(350);
    const std::vector<std::pair<char, qint64>> expected = {
        {'f', 100}, {'o', 150}, {'f', 200}, {'f', 300}};
    EXPECT_EQ(fired, expected);
    EXPECT_FALSE(once->is_active());
    EXPECT_EQ(time.now_ms(), 350);
    fast->stop();
    time.advance(1000);
    EXPECT_EQ(fired.size(), 4u);
}

} // namespace
