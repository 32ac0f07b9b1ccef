/*
 * Tests the main window's input and the tray icon's clicks, using fakes for the player and the
 * transport. MainWindowFixture builds the main window, loading window, popup menus and MainInput
 * as the player wires them, and puts a green and a red twenty-pixel picture on every button.
 * PlayerRecord counts shutdowns and records posted words, and RecordingTransport logs press and
 * release calls by button number. A key's release reaches the transport only after the stepping
 * time advances, so key tests advance 40 ms before reading it. TrayFixture adds TrayClicks on top
 * of the same parts.
 */
#include "app/input/main_input.h"
#include "app/input/tray_clicks.h"
#include "app/windows/loading_window.h"
#include "app/windows/main_window.h"
#include "app/windows/popup_menus.h"
#include "tests/support/stepping_time.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using qub::Button;

// The player as the input and the tray see it: counts the ends, answers the dialog and the
// playlist questions from fields.
struct PlayerRecord : qub::PlayerActions {
    // Counts shutdown calls, such as the one the Exit button's left release makes.
    int shutdowns = 0;
    // The answer to dialog_up; while it is true, the tray clicks are ignored.
    bool busy = false;
    // The answer to applied_entries; the tray shows the next and previous track items only when it
    // is above one.
    int entries = 1;
    QStringList posted;
    // Words the player claims to handle. After refresh_enabled, menu items that post other words
    // stay disabled, as skin_change and stop do until their words are added.
    QStringList known_words{"MCI_PLAY", "2", "3", "4"};
    void shutdown() override { ++shutdowns; }
    void come_forward() override {}
    bool dialog_up() const override { return busy; }
    int applied_entries() const override { return entries; }
    void post_word(const QString& word) override { posted << word; }
    bool handles_word(const QString& word) const override { return known_words.contains(word); }
};

// The transport's buttons as the input drives them: "press N" and "release N" by button number.
struct RecordingTransport : qub::TransportButtonsPort {
    QStringList calls;
    void press(Button button, Qt::MouseButton) override {
        // Records the button as a number: Play is 0, FastForward 5, Next 6 and Repeat 12 in these
        // tests.
        calls << QStringLiteral("press %1").arg(int(button));
    }
    void release(Button button, Qt::MouseButton) override {
        calls << QStringLiteral("release %1").arg(int(button));
    }
};

// The main window, the loading window, the menus and the input wired as the player does.
struct MainWindowFixture {
    qub::PlayerState state;
    qub::MainWindowsState cells;
    qub::test::SteppingTime time;
    qub::MainWindow main_window{state, time};
    qub::LoadingWindow loading_window;
    PlayerRecord player;
    qub::PopupMenus menus{&loading_window, player};
    qub::OptionChanges option_changes{state.options};
    RecordingTransport transport;
    qub::MainInput input{state,          option_changes, cells,  main_window,
                         loading_window, menus,          player, transport};

    MainWindowFixture() {
        // Sets each item's enabled state from known_words before any test reads it.
        menus.refresh_enabled();
        // The program folder that the help item builds the manual's path from.
        state.program.places = qub::FilePlaces(QStringLiteral("/opt/qubmp"));
        main_window.resize(300, 280);
        main_window.move(100, 120);
        main_window.show();
        // Every button gets a picture pair, index 0 normal and index 1 pressed, so shown_picture
        // tells whether the button looks pressed.
        for (int i = 0; i < qub::kButtonCount; ++i) {
            QPixmap normal(20, 20), pressed(20, 20);
            normal.fill(Qt::green);
            pressed.fill(Qt::red);
            main_window.button(static_cast<Button>(i))->set_pictures({normal, pressed});
            main_window.button(static_cast<Button>(i))->show_picture(0);
            main_window.button(static_cast<Button>(i))->show();
        }
    }
};

TEST(MainInput, WindowButtonsShowPressedPictureAndActOnLeftRelease) {
    MainWindowFixture f;
    auto* exit = f.main_window.button(Button::Exit);
    QTest::mousePress(exit, Qt::LeftButton);
    EXPECT_EQ(exit->shown_picture(), 1);
    // A right release does not shut down; only the left release acts, and it puts picture 0 back.
    QTest::mouseRelease(exit, Qt::RightButton);
    EXPECT_EQ(f.player.shutdowns, 0);
    QTest::mouseRelease(exit, Qt::LeftButton);
    EXPECT_EQ(exit->shown_picture(), 0);
    EXPECT_EQ(f.player.shutdowns, 1);

    // A right press on a window button leaves it showing the normal picture.
    QTest::mousePress(f.main_window.button(Button::Menu), Qt::RightButton);
    EXPECT_EQ(f.main_window.button(Button::Menu)->shown_picture(), 0);
}

TEST(MainInput, MinimiseHidesInTrayAndRestoreShowsAtTheSamePlace) {
    MainWindowFixture f;
    f.input.set_tray_check([] { return true; }); // a desktop with a notification area
    const QPoint place = f.main_window.pos();
    QTest::mouseClick(f.main_window.button(Button::Minimise), Qt::LeftButton);
    EXPECT_FALSE(f.main_window.isVisible());
    EXPECT_EQ(f.menus.minimise->text(), QStringLiteral("元に戻す(&M)"));
    EXPECT_FALSE(f.menus.time_item->isEnabled());
    EXPECT_FALSE(f.menus.date_item->isEnabled());
    // Twips per pixel is 1440 over the logical dpi, so 15 at 96 dpi; the restore position is
    // stored in twips, rounded.
    const double tpp = 1440.0 / f.main_window.screen()->logicalDotsPerInchX();
    EXPECT_EQ(f.cells.restore_position, QPoint(qRound(place.x() * tpp), qRound(place.y() * tpp)));

    // The same item first restores the window and then hides it again, so it toggles with the
    // window.
    f.menus.minimise->trigger();
    EXPECT_TRUE(f.main_window.isVisible());
    EXPECT_EQ(f.main_window.pos(), place);
    EXPECT_EQ(f.menus.minimise->text(), QStringLiteral("最小化(&M)"));
    EXPECT_TRUE(f.menus.time_item->isEnabled());
    EXPECT_TRUE(f.menus.date_item->isEnabled());

    f.menus.minimise->trigger();
    EXPECT_FALSE(f.main_window.isVisible());
}

TEST(MainInput, KeysDriveTheTransportOncePerHold) {
    MainWindowFixture f;
    // Z while stopped presses Play (button 0) at once; the release reaches the transport only
    // after the time advances.
    QTest::keyClick(&f.main_window, Qt::Key_Z);
    EXPECT_EQ(f.transport.calls, QStringList({"press 0"}))
        << "a release waits to see whether it repeats";
    f.time.advance(40);
    EXPECT_EQ(f.transport.calls, QStringList({"press 0", "release 0"}));
    f.transport.calls.clear();
    f.state.playback.play_state = qub::PlayState::Playing;
    // Auto-repeat as some X servers send it: release and press pairs without the repeat mark.
    QTest::keyPress(&f.main_window, Qt::Key_S);
    for (int i = 0; i < 5; ++i) {
        QTest::keyRelease(&f.main_window, Qt::Key_S);
        QTest::keyPress(&f.main_window, Qt::Key_S);
    }
    QTest::keyRelease(&f.main_window, Qt::Key_S);
    f.time.advance(40);
    // The whole burst of release and press pairs counts as one hold of fast forward (button 5).
    EXPECT_EQ(f.transport.calls, QStringList({"press 5", "release 5"}));
}

// A key let go and pressed again counts twice however quick the second press is; only a
// release and press at the same instant (an auto-repeat) count as the key held on.
TEST(MainInput, ASecondPressAfterAReleaseCountsUnlessItIsARepeatPair) {
    struct Case {
        quint64 gap_ms; // from the release to the next press
        QStringList calls;
    };
    // Gaps of 0 and 1 ms give one press and one release; gaps of 40 and 80 ms give two of each.
    const Case cases[] = {
        {0, {"press 0", "release 0"}},
        {1, {"press 0", "release 0"}},
        {40, {"press 0", "release 0", "press 0", "release 0"}},
        {80, {"press 0", "release 0", "press 0", "release 0"}},
    };
    for (const Case& c : cases) {
        MainWindowFixture f;
        // Sends a Z event with a chosen timestamp, so only the timestamps decide the gap, not how
        // fast the test runs.
        const auto send = [&f](QEvent::Type type, quint64 time) {
            QKeyEvent event(type, Qt::Key_Z, Qt::NoModifier);
            event.setTimestamp(time);
            QApplication::sendEvent(&f.main_window, &event);
        };
        send(QEvent::KeyPress, 1000);
        send(QEvent::KeyRelease, 1030);
        send(QEvent::KeyPress, 1030 + c.gap_ms);
        send(QEvent::KeyRelease, 1060 + c.gap_ms);
        f.time.advance(40);
        EXPECT_EQ(f.transport.calls, c.calls) << c.gap_ms;
    }
}

TEST(MainInput, MouseButtonsReachTheTransportAndTheSkinVersionButtonPostsItsWord) {
    MainWindowFixture f;
    // Repeat (12) on a left click and Next (6) on a right click both reach the transport as a
    // press then a release.
    QTest::mouseClick(f.main_window.button(Button::Repeat), Qt::LeftButton);
    QTest::mouseClick(f.main_window.button(Button::Next), Qt::RightButton);
    EXPECT_EQ(f.transport.calls, QStringList({"press 12", "release 12", "press 6", "release 6"}));
    // The SkinVersion button posts word 5 to the player instead of pressing a transport button.
    QTest::mouseClick(f.main_window.button(Button::SkinVersion), Qt::LeftButton);
    EXPECT_EQ(f.player.posted, QStringList{"5"});
    EXPECT_EQ(f.transport.calls.size(), 4) << "window buttons stay out of the transport";
}

TEST(MainInput, ThePlayAndStopItemsFollowThePlayStateWhenTheMenuOpens) {
    MainWindowFixture f;
    f.player.known_words << "MCI_STOP";
    f.menus.refresh_enabled();
    struct Row {
        qub::PlayState state;
        const char* play_caption;
        bool stop_enabled;
    };
    const Row rows[] = {
        {qub::PlayState::Playing, "一時停止", true},
        {qub::PlayState::Paused, "再生", true},
        {qub::PlayState::Stopped, "再生", false},
    };
    for (const Row& row : rows) {
        f.state.playback.play_state = row.state;
        // Opening the tray menu sets the play item's caption and the stop item's enabled state
        // from the current play state.
        f.input.popup_tray_menu(QPoint(50, 50), 1); // the menu as the notification area shows it
        EXPECT_EQ(f.menus.play_pause->text(), row.play_caption) << int(row.state);
        EXPECT_EQ(f.menus.stop->isEnabled(), row.stop_enabled) << int(row.state);
        f.menus.main->hide();
    }
}

TEST(MainInput, PostingItemsPostTheirWordAndUnbuiltOnesStayDisabled) {
    MainWindowFixture f;
    // player_version and play_pause post words that are in known_words. skin_change and stop post
    // 1 and MCI_STOP, which are not known yet, so both start disabled.
    EXPECT_TRUE(f.menus.player_version->isEnabled());
    EXPECT_FALSE(f.menus.skin_change->isEnabled());
    EXPECT_FALSE(f.menus.stop->isEnabled());
    f.menus.player_version->trigger();
    f.menus.play_pause->trigger();
    EXPECT_EQ(f.player.posted, QStringList({"4", "MCI_PLAY"}));
    f.player.known_words << "1";
    f.menus.refresh_enabled();
    EXPECT_TRUE(f.menus.skin_change->isEnabled());
}

// It is a Q_OBJECT so that QDesktopServices can call its open slot by name; the moc include below
// builds it.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

TEST(MainInput, HelpOpensTheManualBesideTheProgram) {
    MainWindowFixture f;
    UrlCatcher catcher;
    // Routes file URLs to the catcher instead of a viewer, and the handler is unset right after so
    // it does not outlive this test.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    f.menus.help->trigger();
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 1);
    // The manual's path is the folder the fixture set in program places, plus the manual's file
    // name.
    EXPECT_EQ(catcher.urls[0].toLocalFile(), QStringLiteral("/opt/qubmp/説明書.htm"));
}

TEST(MainInput, TopmostToggleKeepsPlaceAndKeepsHiddenWindowsHidden) {
    MainWindowFixture f;
    const QRect place = f.main_window.geometry();
    // Turning topmost on sets the option, the check mark and the window flag, and leaves the
    // window visible at the same place with the loading window still hidden.
    f.menus.always_on_top->trigger();
    EXPECT_TRUE(f.menus.always_on_top->isChecked());
    EXPECT_TRUE(f.state.options.always_on_top);
    EXPECT_TRUE(f.main_window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f.main_window.geometry(), place);
    EXPECT_TRUE(f.main_window.isVisible());
    EXPECT_FALSE(f.loading_window.isVisible());

    // Hidden in the tray: the toggle leaves the main window hidden.
    f.input.hide_to_tray();
    f.menus.always_on_top->trigger();
    EXPECT_FALSE(f.menus.always_on_top->isChecked());
    EXPECT_FALSE(f.state.options.always_on_top);
    EXPECT_FALSE(f.main_window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f.main_window.isVisible());

    // The option changed elsewhere (the options dialog's OK): the item and the windows follow.
    f.input.restore_from_tray();
    // The option changes through OptionChanges rather than the item, and the menu check and the
    // window flag still follow.
    f.option_changes.set_always_on_top(true);
    EXPECT_TRUE(f.menus.always_on_top->isChecked());
    EXPECT_TRUE(f.main_window.windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace

#include "main_input_test.moc"

namespace tray {

struct TrayFixture : MainWindowFixture {
    QSystemTrayIcon icon; // never shown: the test run's desktop has no notification area
    // TrayClicks gets the icon and the fixture's own state, windows, menus, input and player, so
    // its clicks act on the parts the tests inspect.
    qub::TrayClicks clicks{icon,
                           {.state = state,
                            .main_window = main_window,
                            .menus = menus,
                            .input = input,
                            .player = player}};
};

// The icon's right button: the transport items come back; the track items only with more than
// one entry to move between.
TEST(TrayClicks, RightClickShowsTransportItemsAndTrackItemsOnlyForSeveralEntries) {
    TrayFixture f;
    // The transport items are hidden first, so it is the right click that has to show them again.
    f.menus.set_transport_items_visible(false);
    for (const int entries : {1, 2}) {
        SCOPED_TRACE(entries);
        f.player.entries = entries;
        f.clicks.right_click(QPoint(10, 10));
        EXPECT_TRUE(f.menus.main->isVisible());
        for (QAction* item :
             {f.menus.play_pause, f.menus.stop, f.menus.open_submenu, f.menus.transport_separator})
            EXPECT_TRUE(item->isVisible()) << item->text().toStdString();
        EXPECT_EQ(f.menus.next_track->isVisible(), entries > 1);
        EXPECT_EQ(f.menus.previous_track->isVisible(), entries > 1);
        f.menus.main->hide();
    }
}

TEST(TrayClicks, LeftClickBringsBackAHiddenPlayerAndHidesAPlayerInFront) {
    // shown, in front, on top → hides
    const std::vector<std::tuple<bool, bool, bool, bool>> rows = {
        {true, true, false, true},    {true, false, false, false}, {true, false, true, true},
        {false, false, false, false}, {false, true, true, false},
    };
    // In these rows the click hides only a window that is shown and either in front or on top; a
    // hidden window is never hidden again.
    for (const auto& [shown, in_front, on_top, hides] : rows)
        EXPECT_EQ(qub::tray_click_hides(shown, in_front, on_top), hides)
            << shown << in_front << on_top;

    TrayFixture f;
    f.state.options.always_on_top = true; // on top: in front whatever had the focus last
    // Shown and on top, so the first click hides to the tray and the second brings it back, and
    // the minimise item's caption swaps each time.
    f.clicks.left_click();
    EXPECT_FALSE(f.main_window.isVisible());
    EXPECT_EQ(f.menus.minimise->text(), "元に戻す(&M)");
    f.clicks.left_click();
    EXPECT_TRUE(f.main_window.isVisible());
    EXPECT_EQ(f.menus.minimise->text(), "最小化(&M)");
}

TEST(TrayClicks, ClicksAreIgnoredWhileASkinLoadsOrADialogIsUp) {
    TrayFixture f;
    f.state.options.always_on_top = true;
    // While loading_flag is set both clicks are dropped; the same must hold after it clears, while
    // a dialog is up.
    f.state.skin.loading_flag = true;
    f.clicks.left_click();
    f.clicks.right_click(QPoint(10, 10));
    f.state.skin.loading_flag = false;
    f.player.busy = true;
    f.clicks.left_click();
    f.clicks.right_click(QPoint(10, 10));
    // Had any click acted, the left one would have hidden the on-top window or the right one would
    // have opened the menu.
    EXPECT_TRUE(f.main_window.isVisible());
    EXPECT_FALSE(f.menus.main->isVisible());
}

} // namespace tray
