#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <array>

namespace qub {

// The movie window's frame: nine pieces around the picture, a band of kMovieBand pixels.
inline constexpr int kMovieBand = 32;

enum class MoviePiece {
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    TopEdge,    // tiled along the top from the left corner
    BottomEdge, // tiled along the bottom from the right corner
    LeftEdge,   // tiled up the left side from the bottom corner
    RightEdge,  // tiled down the right side from the top corner
    Ornament,   // centred on the top edge
};
inline constexpr int kMoviePieceCount = 9;
using MoviePieces = std::array<QImage, kMoviePieceCount>;

inline const QImage& piece(const MoviePieces& pieces, MoviePiece which) {
    return pieces[static_cast<size_t>(which)];
}

// The size the program's own pieces have.
QSize default_piece_size(MoviePiece which);

// The movie window's size and the picture box in it.
struct MovieLayout {
    QSize window;
    QRect picture;
    bool operator==(const MovieLayout&) const = default;
};

// A picture of w x h in its frame: the window is 64 pixels larger each way with the picture at
// (32, 32), and no narrower than the ornament + 64, the picture then centred across.
MovieLayout movie_layout(QSize picture, int ornament_width);

// A window made wider for a new skin's ornament when the ornament + 64 exceeds its width; the
// picture box is centred across the new width. Otherwise unchanged.
MovieLayout widened_for_ornament(const MovieLayout& layout, int ornament_width);

// The frame drawn for a window of `window` pixels: edges tiled, then the corners, then the
// ornament, each piece at its own size, on black. Empty pieces are left out.
QImage compose_movie_frame(const MoviePieces& pieces, QSize window);

} // namespace qub
