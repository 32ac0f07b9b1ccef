#include "app/application.h"
#include "tests/support/desktop_program.h"
#include "tests/support/event_loop.h"
#include "tests/support/print_qstring.h"
#include "tests/support/program_folder.h"
#include "tests/support/wav_file.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

using qub::test::wait_for;

// The whole player on the test run's real X server, driven by real input from xdotool.
class MainWindowX11 : public ::testing::Test {
protected:
    void SetUp() override {
        song = folder.file("song.wav");
        ASSERT_TRUE(qub::test::write_silent_wav(song, 20000));
        player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{},
                                                    qub::real_player_services());
        ASSERT_TRUE(player->start());
        ASSERT_TRUE(wait_for([&] { return player->main_window().isVisible(); }));
    }

    // Input from xdotool; the tests wait for what it does.
    void xdotool(const QStringList& args) { qub::test::run_with_events("xdotool", args); }

    QPoint on_window(int x, int y) { return player->main_window().mapToGlobal(QPoint(x, y)); }
    void click_at(QPoint p, int button = 1) {
        xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click",
                 QString::number(button)});
    }
    void key(const QString& name) { xdotool({"key", name}); }
    void click_minimise() {
        qub::ImageButton* minimise = player->main_window().button(qub::Button::Minimise);
        ASSERT_TRUE(minimise->isVisible());
        click_at(minimise->mapToGlobal(minimise->rect().center()));
    }

    qub::test::ProgramFolder folder;
    QString song;
    std::unique_ptr<qub::Application> player;
};

TEST_F(MainWindowX11, LetterKeysDriveTheTransportAndAHeldKeyPressesOnce) {
    player->playlist_window().store().set_lists({song});
    player->mailbox().post("6");
    const qub::PlayerState& state = player->state();
    const auto reaches = [&state](qub::PlayState expected) {
        return wait_for([&] { return state.playback.play_state == expected; });
    };
    ASSERT_TRUE(reaches(qub::PlayState::Playing));
    click_at(on_window(150, 100)); // focus the window
    ASSERT_TRUE(wait_for([&] { return player->main_window().isActiveWindow(); }));
    key("z");
    EXPECT_TRUE(reaches(qub::PlayState::Paused));
    key("z");
    EXPECT_TRUE(reaches(qub::PlayState::Playing));
    key("x");
    EXPECT_TRUE(reaches(qub::PlayState::Stopped));
    key("z");
    EXPECT_TRUE(reaches(qub::PlayState::Playing));

    // The keys as the main window hands them on, after the server's auto-repeat is taken out.
    QStringList keys;
    QObject::connect(&player->main_window(), &qub::MainWindow::key_down, &player->main_window(),
                     [&keys](int k) { keys << QStringLiteral("down %1").arg(QChar(k)); });
    QObject::connect(&player->main_window(), &qub::MainWindow::key_up, &player->main_window(),
                     [&keys](int k) { keys << QStringLiteral("up %1").arg(QChar(k)); });

    // Held through two seconds of the server's auto-repeat: one press, one release.
    xdotool({"keydown", "s"});
    qub::test::let_run(2000); // the holding itself
    xdotool({"keyup", "s"});
    const QStringList held = {"down S", "up S"};
    EXPECT_TRUE(wait_for([&] { return keys.size() >= held.size(); })) << keys.join(", ").toStdString();
    EXPECT_EQ(keys, held);

    // Two quick presses of Z, the second a few tens of milliseconds after the first let go.
    keys.clear();
    xdotool({"key", "--delay", "60", "z", "z"});
    const QStringList taps = {"down Z", "up Z", "down Z", "up Z"};
    EXPECT_TRUE(wait_for([&] { return keys.size() >= taps.size(); })) << keys.join(", ").toStdString();
    EXPECT_EQ(keys, taps);
}

TEST_F(MainWindowX11, DraggingMovesByThePointerAndOnlySidewaysWhenStuck) {
    qub::MainWindow& main_window = player->main_window();
    const QPoint start = main_window.pos();
    const QPoint grip = on_window(150, 60);
    auto drag = [&](QPoint from, QPoint by) {
        xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown",
                 "1", "mousemove", QString::number(from.x() + by.x() / 2),
                 QString::number(from.y() + by.y() / 2), "mousemove",
                 QString::number(from.x() + by.x()), QString::number(from.y() + by.y()), "mouseup",
                 "1"});
    };
    drag(grip, {40, 30});
    EXPECT_TRUE(wait_for([&] { return main_window.pos() == start + QPoint(40, 30); }))
        << main_window.x() << "," << main_window.y();
    player->state().skin.stick_to_bottom = true;
    drag(on_window(150, 60), {-25, 50});
    EXPECT_TRUE(wait_for([&] { return main_window.pos() == start + QPoint(15, 30); }))
        << main_window.x() << "," << main_window.y();
}

TEST_F(MainWindowX11, RightClickMenuHidesTheTransportItems) {
    click_at(on_window(150, 100), 3);
    qub::PopupMenus& menus = player->menus();
    ASSERT_TRUE(wait_for([&] { return menus.main->isVisible(); }));
    EXPECT_FALSE(menus.play_pause->isVisible());
    EXPECT_FALSE(menus.stop->isVisible());
    EXPECT_FALSE(menus.transport_separator->isVisible());
    key("Escape");
    menus.main->hide();
}

// A notification-area host on the test run's X server: minimising hides the window there.
TEST_F(MainWindowX11, MinimiseHidesInTheTrayWhenTheDesktopHasOne) {
    const qub::test::DesktopProgram tray("trayer", {"--edge", "top", "--align", "right"},
                                         [] { return QSystemTrayIcon::isSystemTrayAvailable(); });
    ASSERT_TRUE(tray.ready()) << "trayer did not start";
    qub::MainWindow& main_window = player->main_window();
    qub::PopupMenus& menus = player->menus();
    const QPoint place = main_window.pos();
    click_minimise();
    EXPECT_TRUE(wait_for([&] { return !main_window.isVisible(); }));
    EXPECT_EQ(menus.minimise->text(), QStringLiteral("元に戻す(&M)"));
    menus.minimise->trigger();
    EXPECT_TRUE(wait_for([&] { return main_window.isVisible(); }));
    EXPECT_EQ(main_window.pos(), place);
    EXPECT_EQ(menus.minimise->text(), QStringLiteral("最小化(&M)"));
}

// The window manager's state of our own main window ("Normal" or "Iconic").
QString wm_state(const QWidget& window) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window.winId()), "WM_STATE"});
    xprop.waitForFinished(5000);
    const QString text = QString::fromUtf8(xprop.readAllStandardOutput());
    const qsizetype at = text.indexOf("window state: ");
    return at < 0 ? QString() : text.mid(at + 14).section('\n', 0, 0).trimmed();
}

// Without a notification area a hidden window could never come back: it goes to the task bar,
// and the window manager gives it back.
TEST_F(MainWindowX11, MinimiseGoesToTheTaskBarWithoutATrayAndTheWindowManagerRestoresIt) {
    const qub::test::DesktopProgram wm("openbox", {"--sm-disable"},
                                       qub::test::window_manager_running);
    ASSERT_TRUE(wm.ready()) << "openbox did not start";
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    qub::MainWindow& main_window = player->main_window();
    qub::PopupMenus& menus = player->menus();
    ASSERT_TRUE(qub::test::wait_for([&] { return wm_state(main_window) == "Normal"; }));

    click_minimise();
    EXPECT_TRUE(qub::test::wait_for([&] { return wm_state(main_window) == "Iconic"; }));
    EXPECT_TRUE(main_window.isMinimized());
    EXPECT_EQ(menus.minimise->text(), QStringLiteral("元に戻す(&M)"));

    // Activating it, as a click on its task bar entry does.
    xdotool({"windowactivate", QString::number(main_window.winId())});
    EXPECT_TRUE(qub::test::wait_for([&] { return wm_state(main_window) == "Normal"; }));
    EXPECT_TRUE(qub::test::wait_for([&] { return !main_window.isMinimized(); }));
    EXPECT_TRUE(main_window.isVisible());
    EXPECT_EQ(menus.minimise->text(), QStringLiteral("最小化(&M)"));

    // The menu item minimises the same way and brings it back.
    menus.minimise->trigger();
    EXPECT_TRUE(qub::test::wait_for([&] { return wm_state(main_window) == "Iconic"; }));
    menus.minimise->trigger();
    EXPECT_TRUE(qub::test::wait_for([&] { return wm_state(main_window) == "Normal"; }));
    EXPECT_TRUE(main_window.isVisible());
}

TEST_F(MainWindowX11, TheDesktopShowsThroughTheMaskColourOnly) {
    qub::MainWindow& main_window = player->main_window();
    const QImage background = main_window.background().toImage();
    // A mask-colour pixel of the skin and one of the character.
    QPoint cut(-1, -1), kept(-1, -1);
    const QRgb mask = qRgba(0, 0, 0, 0);
    for (int y = 0; y < background.height() && (cut.x() < 0 || kept.x() < 0); ++y) {
        for (int x = 0; x < background.width(); ++x) {
            const bool transparent = background.pixel(x, y) == mask;
            if (transparent && cut.x() < 0)
                cut = {x, y};
            if (!transparent && kept.x() < 0 && main_window.childAt(x, y) == nullptr)
                kept = {x, y};
        }
    }
    ASSERT_GE(cut.x(), 0);
    ASSERT_GE(kept.x(), 0);
    // Once the window is painted, the picture shows where it is kept.
    QImage screen;
    EXPECT_TRUE(wait_for([&] {
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return screen.pixel(main_window.mapToGlobal(kept)) == background.pixel(kept);
    })) << "the picture shows elsewhere";
    EXPECT_NE(screen.pixel(main_window.mapToGlobal(cut)) & 0xFFFFFF, 0x804040u)
        << "the mask colour is cut out";
}

} // namespace
