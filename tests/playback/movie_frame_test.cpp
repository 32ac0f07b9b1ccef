// The movie window's size for a picture and the frame drawn from its nine pieces.
#include "playback/movie_frame.h"

#include <QColor>
#include <gtest/gtest.h>

namespace qub::test {
namespace {

TEST(MovieLayout, FramesThePictureAndWidensForTheOrnament) {
    struct Row {
        QSize picture;
        int ornament;
        QSize window;
        QRect box;
    };
    const Row rows[] = {
        {{320, 240}, 128, {384, 304}, {32, 32, 320, 240}},
        {{128, 10}, 128, {192, 74}, {32, 32, 128, 10}}, // exactly as wide: no change
        {{40, 30}, 128, {192, 94}, {76, 32, 40, 30}},
        {{41, 30}, 128, {192, 94}, {76, 32, 41, 30}}, // 96 - 20.5 = 75.5, halves to even
        {{43, 30}, 128, {192, 94}, {74, 32, 43, 30}}, // 96 - 21.5 = 74.5
        {{40, 30}, 0, {104, 94}, {32, 32, 40, 30}},
    };
    for (const Row& row : rows) {
        const MovieLayout layout = movie_layout(row.picture, row.ornament);
        EXPECT_EQ(layout.window, row.window) << row.picture.width() << "x" << row.picture.height();
        EXPECT_EQ(layout.picture, row.box) << row.picture.width() << "x" << row.picture.height();
    }
    // A new skin's wider ornament widens a window in use and centres its picture again.
    const MovieLayout shown = movie_layout({160, 120}, 128);
    EXPECT_EQ(widened_for_ornament(shown, 100), shown);
    EXPECT_EQ(widened_for_ornament(shown, 300),
              (MovieLayout{{364, 184}, {102, 32, 160, 120}}));
}

QImage solid(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Each piece in its own colour, at the program's sizes.
MoviePieces coloured_pieces() {
    MoviePieces pieces;
    for (int i = 0; i < kMoviePieceCount; ++i)
        pieces[size_t(i)] = solid(default_piece_size(MoviePiece(i)), qRgb(10 + 20 * i, 0, 100));
    return pieces;
}

QRgb colour_of(MoviePiece which) {
    return qRgb(10 + 20 * int(which), 0, 100);
}

TEST(MovieFrame, EdgesTileCornersAndOrnamentGoOnTop) {
    const MoviePieces pieces = coloured_pieces();
    const QImage frame = compose_movie_frame(pieces, {192, 94});
    ASSERT_EQ(frame.size(), QSize(192, 94));
    struct Probe {
        QPoint at;
        QRgb colour;
    };
    const Probe probes[] = {
        {{0, 0}, colour_of(MoviePiece::TopLeft)},
        {{31, 31}, colour_of(MoviePiece::TopLeft)},
        {{191, 0}, colour_of(MoviePiece::TopRight)},
        {{0, 93}, colour_of(MoviePiece::BottomLeft)},
        {{191, 93}, colour_of(MoviePiece::BottomRight)},
        {{40, 10}, colour_of(MoviePiece::Ornament)}, // ornament from x 32 to 159, 30 high
        {{159, 29}, colour_of(MoviePiece::Ornament)},
        {{100, 30}, colour_of(MoviePiece::TopEdge)}, // below the ornament
        {{100, 70}, colour_of(MoviePiece::BottomEdge)},
        {{5, 40}, colour_of(MoviePiece::LeftEdge)},
        {{185, 40}, colour_of(MoviePiece::RightEdge)},
        {{96, 47}, qRgb(0, 0, 0)}, // under the picture box
    };
    for (const Probe& p : probes)
        EXPECT_EQ(QColor(frame.pixel(p.at)), QColor(p.colour)) << p.at.x() << "," << p.at.y();
}

// The bottom edge is laid from the right corner leftwards and the left edge from the bottom
// corner upwards, so a tile that does not fit is cut at the far end.
TEST(MovieFrame, EdgeTilesStartFromTheirCorners) {
    MoviePieces pieces = coloured_pieces();
    QImage half(QSize(6, kMovieBand), QImage::Format_RGB32);
    half.fill(qRgb(0, 200, 0));
    for (int y = 0; y < kMovieBand; ++y)
        for (int x = 3; x < 6; ++x)
            half.setPixel(x, y, qRgb(200, 0, 0));
    pieces[size_t(MoviePiece::BottomEdge)] = half;
    pieces[size_t(MoviePiece::TopEdge)] = half;
    pieces[size_t(MoviePiece::Ornament)] = QImage();
    const QImage frame = compose_movie_frame(pieces, {100, 80});
    // Top: tiles at 32, 38, ...; bottom: tiles at 62, 56, ...
    EXPECT_EQ(QColor(frame.pixel(32, 5)), QColor(qRgb(0, 200, 0)));
    EXPECT_EQ(QColor(frame.pixel(35, 5)), QColor(qRgb(200, 0, 0)));
    EXPECT_EQ(QColor(frame.pixel(62, 60)), QColor(qRgb(0, 200, 0)));
    EXPECT_EQ(QColor(frame.pixel(67, 60)), QColor(qRgb(200, 0, 0)));
    EXPECT_EQ(QColor(frame.pixel(68, 60)), QColor(colour_of(MoviePiece::BottomRight)));
}

} // namespace
} // namespace qub::test
