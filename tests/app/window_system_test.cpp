/*
 * Tests preferred_qt_platform on a table of environments. It answers xcb only when both a Wayland
 * and an X display are set and neither QT_QPA_PLATFORM nor a -platform argument names a platform.
 * In every other case it returns an empty answer, which leaves the choice to Qt.
 */
#include "app/windows/window_system.h"

#include <gtest/gtest.h>

namespace {

struct PlatformCase {
    const char* name;
    QByteArray qpa_platform;
    QByteArray wayland_display;
    QByteArray x_display;
    QStringList arguments;
    QByteArray expected;
};

TEST(PreferredQtPlatform, XcbOnlyWhenWaylandAlsoOffersXAndTheUserChoseNothing) {
    // Plain arguments such as a song name do not count as a platform choice; only the -platform
    // pair does.
    const PlatformCase cases[] = {
        {"both displays", "", "wayland-0", ":0", {"song.mp3"}, "xcb"},
        {"Wayland only", "", "wayland-0", "", {}, ""},
        {"X only", "", "", ":0", {}, ""},
        {"platform chosen in the environment", "wayland", "wayland-0", ":0", {}, ""},
        {"platform chosen on the command line",
         "",
         "wayland-0",
         ":0",
         {"-platform", "wayland"},
         ""},
    };
    for (const PlatformCase& c : cases) {
        // The loop runs every case inside one test, so SCOPED_TRACE tags each failure with its
        // case name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            qub::preferred_qt_platform(c.qpa_platform, c.wayland_display, c.x_display, c.arguments),
            c.expected);
    }
}

} // namespace
