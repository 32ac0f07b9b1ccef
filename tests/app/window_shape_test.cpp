/*
 * Checks that shape_region leaves out pixels exactly equal to the mask colour qRgb(128, 64, 64)
 * and keeps those that differ, even by one step. It also checks that an image without that colour
 * gives its full rectangle and that with_mask_transparent clears only the mask pixels.
 */
#include "app/windows/window_shape.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowShape, MaskColourPixelsAreCutOut) {
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(128, 64, 64));
    picture.setPixel(1, 1, qRgb(255, 0, 0));
    picture.setPixel(2, 1, qRgb(128, 64, 65)); // one step off the mask colour stays
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    const QRegion shape = qub::shape_region(picture);
    EXPECT_TRUE(shape.contains(QPoint(1, 1)));
    EXPECT_TRUE(shape.contains(QPoint(2, 1)));
    EXPECT_TRUE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(3, 1)));
    EXPECT_FALSE(shape.contains(QPoint(0, 2)));
    EXPECT_FALSE(shape.contains(QPoint(3, 2)));

    QImage plain(5, 5, QImage::Format_RGB32);
    plain.fill(Qt::white);
    // With no mask colour anywhere, the region is the whole 5 by 5 rectangle.
    EXPECT_EQ(qub::shape_region(plain), QRegion(0, 0, 5, 5));

    const QImage clear = qub::with_mask_transparent(picture);
    // (3, 2) was mask colour, so its alpha drops to 0, while the red pixel at (1, 1) keeps its
    // value.
    EXPECT_EQ(qAlpha(clear.pixel(3, 2)), 0);
    EXPECT_EQ(clear.pixel(1, 1), qRgb(255, 0, 0));
}

} // namespace
