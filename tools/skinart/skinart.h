#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <optional>

// Building blocks of the skin picture builder: skin pictures are cut from SVG scenes and
// written with hard edges, every pixel outside the drawing being exactly the mask colour.
namespace skinart {

// The colour that the window shaping cuts out: red 128, green 64, blue 64.
inline constexpr QRgb kMaskColour = 0xFF804040;

struct Hardened {
    QImage image;   // Format_RGB32: drawing pixels and mask-colour pixels only
    int nudged = 0; // drawing pixels that were exactly the mask colour (moved one step off it)
};

// Turns a rendering with alpha into an opaque picture: a pixel at least half covered keeps its
// own (unblended) colour, any other pixel becomes the mask colour. No blended fringe remains.
Hardened harden(const QImage& rendered);

// Named rectangles of a scene: the <rect> elements with an id inside the group whose id is
// "frames", plus "page" for the whole canvas. Empty on malformed XML; error says why.
struct Scene {
    QSize size;
    QMap<QString, QRect> frames;
};
std::optional<Scene> read_scene(const QByteArray& svg, QString* error);

// The scene's text with the named layers shown (layers are hidden by the scene's own rule for
// class "layer") and the given symbols placed with their origin at the given points.
struct Placement {
    QString symbol;
    QPoint at;
};
QByteArray compose(const QByteArray& svg, const QStringList& layers,
                   const QList<Placement>& placements);

// Pixels of `picture` (cut from `form` at `frame`) whose being mask colour differs from the
// form's pixel under it. Such a picture would show mask colour inside the window or lose
// drawing outside it.
struct Mismatch {
    int count = 0;
    QPoint first;
};
Mismatch silhouette_mismatch(const QImage& form, const QImage& picture, QRect frame);

// Replaces "@{xy:NAME}" with "X,Y" and "@{xywh:NAME}" with "X,Y,W,H" of the frame NAME. Returns
// nullopt and names the frame in `error` when a frame is unknown.
std::optional<QString> expand_template(const QString& text, const QMap<QString, QRect>& frames,
                                       QString* error);

// Text in code page 932 with CR LF line ends; nullopt (and the offending character in `error`)
// when a character has no code in code page 932.
std::optional<QByteArray> cp932_crlf(const QString& text, QString* error);

// An icon file (.ico) holding the images, each stored as PNG.
QByteArray ico_file(const QList<QImage>& images);

} // namespace skinart
