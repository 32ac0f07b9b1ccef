// The picture box paints its surface's frame at the destination and black around it.
#include "app/windows/video_view.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(VideoView, PaintsTheFrameAtItsDestinationAndBlackAroundIt) {
    qub::VideoView view;
    view.resize(200, 150);
    view.show();
    QImage blue(100, 80, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    view.surface().set_destination(QRect(20, 10, 100, 80));
    view.surface().show_frame(blue);
    const QImage painted = view.grab().toImage();
    for (const QPoint inside : {QPoint(21, 11), QPoint(70, 50), QPoint(119, 89)})
        EXPECT_EQ(painted.pixelColor(inside), QColor(Qt::blue)) << inside.x() << "," << inside.y();
    for (const QPoint outside : {QPoint(10, 5), QPoint(150, 120), QPoint(120, 90)})
        EXPECT_EQ(painted.pixelColor(outside), QColor(Qt::black))
            << outside.x() << "," << outside.y();

    // A frame of another size, in flight while the pipeline takes up a new destination, is
    // scaled into it; a cleared surface leaves the view black.
    view.surface().set_destination(QRect(0, 0, 200, 150));
    EXPECT_EQ(view.grab().toImage().pixelColor(190, 140), QColor(Qt::blue));
    view.surface().clear();
    EXPECT_EQ(view.grab().toImage().pixelColor(70, 50), QColor(Qt::black));
}

} // namespace
