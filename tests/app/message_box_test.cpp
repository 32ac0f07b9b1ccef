/*
 * Tests the player's message box through three calls: message_box_style turns a style number into
 * button texts and an icon, message_box_layout turns a label size and a button count into the
 * client size and child positions, and ask shows the box modally and returns a button value. The
 * modal cases queue their checks on a zero-delay timer before calling ask, so the checks run
 * inside its loop and must end it themselves.
 */
#include "app/windows/message_box.h"
#include "tests/support/stepping_time.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using qub::MessageIcon;

// A box on the offscreen platform, with its topmost timer on a stepping clock.
struct Box {
    qub::test::SteppingTime time;
    // Declared after time because the box is built with it; members initialise in declaration
    // order, so swapping the two would hand the box an unconstructed clock.
    qub::MessageBox box{time};

    QPushButton* first() { return box.findChild<QPushButton*>(QStringLiteral("first_button")); }
    QPushButton* second() { return box.findChild<QPushButton*>(QStringLiteral("second_button")); }
    QLabel* child(const char* name) { return box.findChild<QLabel*>(QLatin1String(name)); }

    // Shows a box and runs `inside` from its modal loop; returns what ask returned.
    int show(const QString& text, int style, const std::function<void()>& inside) {
        // Queued, not called: the zero delay fires only once ask has entered its modal loop, and
        // inside has to close or hide the box, or ask never returns.
        QTimer::singleShot(0, &box, inside);
        return box.ask(text, style, QStringLiteral("題"));
    }
};

TEST(MessageBox, StyleNumbersChooseButtonsAndIcon) {
    struct Case {
        int style;
        const char* first;
        const char* second;
        MessageIcon icon;
    };
    // Only 1 and 4 give two buttons. Styles 18, 80 and 84, the negatives and 4096 all fall back to
    // a lone OK without an icon, so an icon shows only with button part 0, 1 or 4 and icon part
    // 16, 32, 48 or 64.
    const Case cases[] = {
        {0, "OK", "", MessageIcon::None},
        {1, "OK", "キャンセル", MessageIcon::None},
        {2, "OK", "", MessageIcon::None},
        {3, "OK", "", MessageIcon::None},
        {4, "はい", "いいえ", MessageIcon::None},
        {5, "OK", "", MessageIcon::None},
        {16, "OK", "", MessageIcon::Critical},
        {17, "OK", "キャンセル", MessageIcon::Critical},
        {18, "OK", "", MessageIcon::None},
        {20, "はい", "いいえ", MessageIcon::Critical},
        {32, "OK", "", MessageIcon::Question},
        {33, "OK", "キャンセル", MessageIcon::Question},
        {36, "はい", "いいえ", MessageIcon::Question},
        {48, "OK", "", MessageIcon::Exclamation},
        {49, "OK", "キャンセル", MessageIcon::Exclamation},
        {52, "はい", "いいえ", MessageIcon::Exclamation},
        {64, "OK", "", MessageIcon::Information},
        {65, "OK", "キャンセル", MessageIcon::Information},
        {68, "はい", "いいえ", MessageIcon::Information},
        {80, "OK", "", MessageIcon::None},
        {84, "OK", "", MessageIcon::None},
        {-1, "OK", "", MessageIcon::None},
        {-16, "OK", "", MessageIcon::None},
        {4096, "OK", "", MessageIcon::None},
    };
    for (const Case& c : cases) {
        const qub::MessageBoxStyle s = qub::message_box_style(c.style);
        EXPECT_EQ(s.first, QString::fromUtf8(c.first)) << c.style;
        EXPECT_EQ(s.second, QString::fromUtf8(c.second)) << c.style;
        EXPECT_EQ(s.icon, c.icon) << c.style;
    }
}

TEST(MessageBox, LayoutFollowsTheSizingSteps) {
    struct Case {
        QSize label;
        bool two;
        QSize client;
        QPoint label_at;
        QPoint first;
        QPoint second;
    };
    // The client is at least 200 × 90, otherwise the label plus 56 across and 74 down (300 × 45
    // gives 356 × 119). The label sits 16 from the top, the buttons 34 above the bottom, and the
    // second button 88 right of the first. Halves round up, so (356 − 73) / 2 = 141.5 puts a lone
    // button at 142.
    const Case cases[] = {
        // Short text: the minimum client of 200 × 90.
        {{100, 12}, false, {200, 90}, {66, 16}, {64, 56}, {152, 56}},
        {{100, 12}, true, {200, 90}, {66, 16}, {16, 56}, {104, 56}},
        {{101, 12}, false, {200, 90}, {66, 16}, {64, 56}, {152, 56}}, // 65.5 -> 66
        // Exactly at the minimum, then just past it.
        {{144, 16}, false, {200, 90}, {44, 16}, {64, 56}, {152, 56}},
        {{145, 17}, false, {201, 91}, {44, 16}, {64, 57}, {152, 57}},
        // A long text of several lines.
        {{300, 45}, false, {356, 119}, {44, 16}, {142, 85}, {230, 85}}, // 141.5 -> 142
        {{300, 45}, true, {356, 119}, {44, 16}, {91, 85}, {179, 85}},   // 90.88 -> 91
    };
    for (const Case& c : cases) {
        const qub::MessageBoxLayout l = qub::message_box_layout(c.label, c.two);
        EXPECT_EQ(l.client, c.client) << c.label.width() << "x" << c.label.height();
        EXPECT_EQ(l.label, c.label_at) << c.label.width();
        EXPECT_EQ(l.first_button, c.first) << c.label.width() << " two " << c.two;
        EXPECT_EQ(l.second_button, c.second) << c.label.width() << " two " << c.two;
    }
}

TEST(MessageBox, RealBoxIsSizedToItsTextAndShowsTheStyle) {
    Box b;
    QSize one_line;
    // Style 36 is the question icon with Yes and No; pressing No ends ask with 7.
    const int r1 = b.show(QStringLiteral("短い"), 36, [&] {
        QLabel* label = b.child("text");
        one_line = label->size();
        const auto l = qub::message_box_layout(label->size(), true);
        EXPECT_EQ(b.box.size(), l.client);
        EXPECT_GE(b.box.width(), 200);
        EXPECT_GE(b.box.height(), 90);
        EXPECT_EQ(label->pos(), l.label);
        EXPECT_EQ(b.first()->geometry(), QRect(l.first_button, QSize(73, 25)));
        EXPECT_EQ(b.second()->geometry(), QRect(l.second_button, QSize(73, 25)));
        EXPECT_EQ(b.first()->text(), QStringLiteral("はい"));
        EXPECT_EQ(b.second()->text(), QStringLiteral("いいえ"));
        EXPECT_TRUE(b.second()->isVisible());
        EXPECT_EQ(b.child("icon")->geometry(), QRect(8, 8, 33, 33));
        // The shown icon uses the same pixmap as the hidden label named for the question icon,
        // compared by cache key.
        EXPECT_EQ(b.child("icon")->pixmap().cacheKey(), b.child("question")->pixmap().cacheKey());
        EXPECT_FALSE(b.child("question")->isVisible());
        EXPECT_EQ(b.box.windowTitle(), QStringLiteral("題"));
        EXPECT_TRUE(b.box.isModal());
        b.second()->click();
    });
    EXPECT_EQ(r1, 7);

    const QString three_lines = QStringLiteral("一行目\r\nずっと長い二行目のテキストです。\r\n三");
    // Style 0 gives a lone OK and no icon, and each CR LF pair must turn into exactly one line
    // break.
    const int r2 = b.show(three_lines, 0, [&] {
        QLabel* label = b.child("text");
        EXPECT_EQ(label->text().count(u'\n'), 2) << "CR LF makes separate lines";
        EXPECT_GT(label->height(), 2 * one_line.height());
        EXPECT_GT(label->width(), one_line.width());
        const auto l = qub::message_box_layout(label->size(), false);
        EXPECT_EQ(b.box.size(), l.client);
        EXPECT_EQ(b.first()->pos(), l.first_button);
        EXPECT_EQ(b.first()->text(), QStringLiteral("OK"));
        EXPECT_FALSE(b.second()->isVisible());
        EXPECT_TRUE(b.child("icon")->pixmap().isNull());
        b.first()->click();
    });
    EXPECT_EQ(r2, 1);
}

TEST(MessageBox, ButtonsGiveTheirValuesAndAnOutsideHideReturnsThePreviousOne) {
    struct Step {
        int style;
        bool press_first; // false: the second button
        bool hide_from_outside;
        int result;
    };
    // The steps run in order on one box. A hide from outside leaves the result of the step before,
    // so style 52 hidden returns the 1 from 64's OK, and style 16 hidden returns the 6 from 68's
    // Yes.
    const Step steps[] = {
        {36, true, false, 6}, {4, false, false, 7}, {1, false, false, 2}, {64, true, false, 1},
        {52, true, true, 1},  {0, true, false, 1},  {68, true, false, 6}, {16, true, true, 6},
    };
    Box b;
    for (const Step& s : steps) {
        const int r = b.show(QStringLiteral("?"), s.style, [&] {
            if (s.hide_from_outside)
                b.box.hide(); // the command words "6", "8" and "9" do this
            else
                (s.press_first ? b.first() : b.second())->click();
        });
        // Yes gives 6, No 7, Cancel 2 and OK 1; result() after ask holds the same value, which a
        // following hidden step then returns.
        EXPECT_EQ(r, s.result) << "style " << s.style;
        EXPECT_EQ(b.box.result(), s.result);
        EXPECT_FALSE(b.box.isVisible());
    }
}

TEST(MessageBox, BecomesTopmost50MsAfterShowing) {
    Box b;
    b.show(QStringLiteral("上へ"), 48, [&] {
        // The topmost flag comes from the stepping clock's timer: still off at 49 ms and on at
        // exactly 50. Changing it keeps the box shown and in place.
        EXPECT_FALSE(b.box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        b.time.advance(49);
        EXPECT_FALSE(b.box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QPoint place = b.box.pos();
        b.time.advance(1);
        EXPECT_TRUE(b.box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(b.box.isVisible()) << "the flag change neither hides nor ends the box";
        EXPECT_EQ(b.box.pos(), place);
        b.first()->click();
    });

    // A box closed before its tick does not come back.
    b.show(QStringLiteral("すぐ閉じる"), 0, [&] { b.first()->click(); });
    // The early-closed box's pending tick passes here and must not show the box again.
    b.time.advance(100);
    EXPECT_FALSE(b.box.isVisible());
}

TEST(MessageBox, TimersKeepRunningWhileTheBoxIsModal) {
    // No stepping clock is given, so the box runs on real time. The 1 ms timer must keep firing
    // inside ask's modal loop, and its fifth tick presses OK to give 1.
    qub::MessageBox box; // the real clock, as the player has it
    int ticks = 0;
    QTimer play_timer; // stands for the play timer of the main window
    QObject::connect(&play_timer, &QTimer::timeout, [&] {
        if (++ticks == 5)
            box.findChild<QPushButton*>(QStringLiteral("first_button"))->click();
    });
    play_timer.start(1);
    const int r = box.ask(QStringLiteral("再生中"), 64, QStringLiteral("情報"));
    play_timer.stop();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(ticks, 5);
}

TEST(MessageBox, ABoxOpenedFromInsideABoxEndsBothWhenItHides) {
    Box b;
    int inner = 0;
    // The inner ask runs inside the outer one's loop on the same box. Pressing Cancel in the inner
    // style 1 box hides that box, so both loops end and both return 2.
    const int outer = b.show(QStringLiteral("外"), 4, [&] {
        inner = b.show(QStringLiteral("内"), 1, [&] { b.second()->click(); });
    });
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(outer, 2);
}

} // namespace
