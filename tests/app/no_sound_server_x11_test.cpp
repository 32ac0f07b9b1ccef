// The start without any sound server, on the test run's real X server: the main window comes
// first, and the missing mixer is said once, in a box over the shown main window.
#include "app/application.h"
#include "tests/support/box_closer.h"
#include "tests/support/event_loop.h"
#include "tests/support/program_folder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace qub::test {
namespace {

// Whether the main window's picture shows on the screen wherever the box leaves it uncovered.
bool shows_beside(MainWindow& main_window, const QWidget& box) {
    const QImage background = main_window.background().toImage();
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    int compared = 0, same = 0;
    for (int y = 0; y < background.height(); y += 3) {
        for (int x = 0; x < background.width(); x += 3) {
            const QPoint at = main_window.mapToGlobal(QPoint(x, y));
            if (background.pixel(x, y) == qRgba(0, 0, 0, 0) ||
                main_window.childAt(x, y) != nullptr || box.frameGeometry().contains(at) ||
                !screen.rect().contains(at))
                continue;
            ++compared;
            same += screen.pixel(at) == background.pixel(x, y) ? 1 : 0;
        }
    }
    return compared > 100 && same == compared;
}

TEST(NoSoundServer, TheMainWindowShowsBeforeAnyBox) {
    ProgramFolder folder;
    const QByteArray previous_sink = qgetenv("PULSE_SINK");
    qunsetenv("PULSE_SINK");
    qputenv("PULSE_SERVER", (u"unix:" + folder.file(QStringLiteral("no-server"))).toUtf8());
    std::unique_ptr<Application> player;
    bool shown_first = false;
    BoxCloser boxes;
    boxes.on_box([&](QWidget* box) {
        // The box's own event loop runs; the main window must be up and painting meanwhile.
        shown_first = player && player->main_window().isVisible() &&
                      wait_for([&] { return shows_beside(player->main_window(), *box); }, 10000);
    });
    player = std::make_unique<Application>(folder.path(), CommandLine{}, real_player_services());
    ASSERT_TRUE(player->start());
    EXPECT_TRUE(wait_for([&] { return !boxes.said.isEmpty(); }));
    player.reset();
    qunsetenv("PULSE_SERVER");
    if (!previous_sink.isNull())
        qputenv("PULSE_SINK", previous_sink);

    ASSERT_EQ(boxes.said.size(), 1) << boxes.said.join(u'\n').toStdString();
    EXPECT_TRUE(boxes.said[0].endsWith(u"|エラー")) << boxes.said[0].toStdString();
    EXPECT_TRUE(shown_first) << "the box came before the main window";
}

} // namespace
} // namespace qub::test
