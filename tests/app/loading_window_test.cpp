/*
 * Tests the loading window. It checks the window's size and place at 15 twips per pixel, the bold
 * opening log line and the hidden failure mark. It checks that the log keeps its newest line in
 * view by growing taller than the window and staying pinned at the bottom. It checks that left
 * clicks ask to end only after the load has been marked as failed.
 */
#include "app/windows/loading_window.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(LoadingWindow, LoadingWindowHasItsFixedGeometryAndLabels) {
    qub::LoadingWindow window;
    window.place(15.0);
    EXPECT_EQ(window.size(), QSize(255, 85));
    EXPECT_EQ(window.pos(), QPoint(33, 20));
    auto* log = window.findChild<QLabel*>("splash_log");
    auto* mark = window.findChild<QLabel*>("failed_mark");
    ASSERT_TRUE(log && mark);
    EXPECT_EQ(log->text(), QStringLiteral("Now Loading..."));
    EXPECT_TRUE(log->font().bold());
    EXPECT_EQ(mark->text(), QStringLiteral("0"));
    EXPECT_TRUE(mark->isHidden());
}

TEST(LoadingWindow, NewestLogLinesStayVisible) {
    qub::LoadingWindow window;
    window.show();
    auto* log = window.findChild<QLabel*>("splash_log");
    for (int i = 0; i < 30; ++i)
        window.append_log(QStringLiteral("line %1").arg(i));
    // append_log joins lines with CRLF after the opening line, and the earliest line is still in
    // the text after thirty appends.
    EXPECT_TRUE(window.log_text().endsWith("\r\nline 29"));
    EXPECT_TRUE(window.log_text().startsWith("Now Loading...\r\nline 0\r\n"));
    // Once the text outgrows the window, the label is taller than it and its bottom matches the
    // window's, so the oldest lines lie above the top edge.
    EXPECT_GT(log->height(), window.height());
    EXPECT_EQ(log->geometry().bottom(), window.rect().bottom());
}

TEST(LoadingWindow, LeftClickEndsOnlyWhenTheLoadFailed) {
    qub::LoadingWindow window;
    window.show();
    auto* log = window.findChild<QLabel*>("splash_log");
    QSignalSpy ends(&window, &qub::LoadingWindow::end_requested);

    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(200, 70));
    QTest::mouseClick(log, Qt::LeftButton);
    EXPECT_EQ(ends.count(), 0);

    window.set_load_failed(true);
    window.set_log_red(true);
    EXPECT_EQ(log->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Even after a failure a right click asks nothing. Left clicks on the window and on the log
    // label each emit end_requested once, giving the count of 2.
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(200, 70));
    EXPECT_EQ(ends.count(), 0);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(200, 70));
    QTest::mouseClick(log, Qt::LeftButton);
    EXPECT_EQ(ends.count(), 2);
}

} // namespace
