/*
 * Checks where the window reset puts a window. It is centred on the whole screen, or, when stuck
 * to the bottom, its bottom edge sits on the work area's bottom. On another screen the place is
 * offset by that screen's origin.
 */
#include "app/adapters/main_options_port.h"

#include <gtest/gtest.h>

namespace {

TEST(ResetPlace, CentresOrSitsOnTheWorkAreasBottom) {
    const QRect screen(0, 0, 1280, 1024);
    const QRect work(0, 0, 1280, 984); // a 40-pixel panel at the bottom
    struct Case {
        QRect screen;
        QSize size;
        bool stick;
        QPoint place;
    };
    const std::vector<Case> cases = {
        {screen, {300, 200}, false, {490, 412}},
        {screen, {300, 200}, true, {490, 784}}, // bottom edge on the work area's bottom
        {screen, {301, 201}, false, {489, 411}},
        {QRect(1280, 0, 1920, 1080), {400, 300}, false, {2040, 390}},
    };
    for (const Case& c : cases) {
        // Only the first screen has a panel; for any other screen the work area is the screen
        // itself. Odd sizes round down: (1280 − 301) / 2 = 489.5 gives 489.
        const QRect area = c.screen == screen ? work : c.screen;
        EXPECT_EQ(qub::reset_place(c.screen, area, c.size, c.stick), c.place)
            << c.size.width() << " " << c.stick;
    }
}

} // namespace
