/*
 * Sizes and draws the movie window's frame. movie_layout adds a kMovieBand border on each side of
 * the picture and passes the result to widened_for_ornament, which can only grow the width and
 * never touches the height. compose_movie_frame tiles the four edges, draws the corners over the
 * tile ends, and puts the ornament last, on top.
 */
#include "playback/movie_frame.h"

#include "common/numbers.h"

#include <QPainter>

namespace qub {

QSize default_piece_size(MoviePiece which) {
    switch (which) {
    case MoviePiece::TopEdge:
    case MoviePiece::BottomEdge:
        return {4, kMovieBand};
    case MoviePiece::LeftEdge:
    case MoviePiece::RightEdge:
        return {kMovieBand, 4};
    case MoviePiece::Ornament:
        return {128, 30};
    default:
        return {kMovieBand, kMovieBand};
    }
}

MovieLayout widened_for_ornament(const MovieLayout& layout, int ornament_width) {
    // Example: a 128-wide ornament needs a 192-wide window. A 100-wide picture gives 164, which is
    // widened to 192 with the picture's left at 96 - 50 = 46.
    if (ornament_width + 2 * kMovieBand <= layout.window.width())
        return layout;
    MovieLayout wider = layout;
    wider.window.setWidth(ornament_width + 2 * kMovieBand);
    wider.picture.moveLeft(
        int(nearest_int(wider.window.width() / 2.0 - layout.picture.width() / 2.0)));
    return wider;
}

MovieLayout movie_layout(QSize picture, int ornament_width) {
    const MovieLayout plain{picture + QSize(2 * kMovieBand, 2 * kMovieBand),
                            QRect(QPoint(kMovieBand, kMovieBand), picture)};
    return widened_for_ornament(plain, ornament_width);
}

QImage compose_movie_frame(const MoviePieces& pieces, QSize window) {
    QImage frame(window, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    const int w = window.width();
    const int h = window.height();
    const auto at = [&](MoviePiece which, int x, int y) {
        painter.drawImage(x, y, piece(pieces, which));
    };
    const QImage& top = piece(pieces, MoviePiece::TopEdge);
    // Each edge loop steps by its piece's size, so a piece of size 0 would never advance; that
    // edge is skipped instead. Tiles that run past the window are clipped by the image.
    if (top.width() > 0)
        for (int x = kMovieBand; x <= w; x += top.width())
            at(MoviePiece::TopEdge, x, 0);
    const QImage& right = piece(pieces, MoviePiece::RightEdge);
    if (right.height() > 0)
        for (int y = kMovieBand; y <= h; y += right.height())
            at(MoviePiece::RightEdge, w - kMovieBand, y);
    const QImage& bottom = piece(pieces, MoviePiece::BottomEdge);
    // The bottom and left edges tile backwards, starting where the bottom-right or bottom-left
    // corner begins.
    if (bottom.width() > 0)
        for (int x = w - kMovieBand - bottom.width(); x >= 0; x -= bottom.width())
            at(MoviePiece::BottomEdge, x, h - kMovieBand);
    const QImage& left = piece(pieces, MoviePiece::LeftEdge);
    if (left.height() > 0)
        for (int y = h - kMovieBand - left.height(); y >= 0; y -= left.height())
            at(MoviePiece::LeftEdge, 0, y);
    // The corners are drawn after the edges so that they cover the ends of the tiles.
    at(MoviePiece::TopRight, w - kMovieBand, 0);
    at(MoviePiece::BottomLeft, 0, h - kMovieBand);
    at(MoviePiece::BottomRight, w - kMovieBand, h - kMovieBand);
    at(MoviePiece::TopLeft, 0, 0);
    const QImage& ornament = piece(pieces, MoviePiece::Ornament);
    at(MoviePiece::Ornament, int(nearest_int(w / 2.0 - ornament.width() / 2.0)), 0);
    return frame;
}

} // namespace qub
