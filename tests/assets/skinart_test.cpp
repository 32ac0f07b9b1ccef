/*
 * Tests the skinart tool's steps. harden makes a rendered ARGB image opaque. read_scene collects
 * whole-pixel frames from an SVG, and expand_template fills a skin-file template with them.
 * compose edits SVG text, cp932_crlf encodes skin text, silhouette_mismatch compares a picture's
 * cut-outs with the form's, and ico_file packs several images into one icon file.
 */
#include "tools/skinart/skinart.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

using skinart::kMaskColour;

TEST(Skinart, HardenKeepsHalfCoveredPixelsUnblendedAndCutsTheRest) {
    QImage rendered(5, 1, QImage::Format_ARGB32);
    rendered.setPixel(0, 0, qRgba(10, 20, 30, 0));
    // Alpha 127 is cut to the mask colour, while alpha 128 keeps its colour unblended, so half
    // coverage is where the line falls.
    rendered.setPixel(1, 0, qRgba(10, 20, 30, 127));
    rendered.setPixel(2, 0, qRgba(10, 20, 30, 128));
    rendered.setPixel(3, 0, qRgba(200, 100, 50, 255));
    rendered.setPixel(4, 0, qRgba(128, 64, 64, 255)); // drawn in the mask colour by mistake

    const auto hard = skinart::harden(rendered);
    ASSERT_FALSE(hard.image.hasAlphaChannel());
    EXPECT_EQ(hard.image.pixel(0, 0), kMaskColour);
    EXPECT_EQ(hard.image.pixel(1, 0), kMaskColour);
    EXPECT_EQ(hard.image.pixel(2, 0), qRgb(10, 20, 30));
    EXPECT_EQ(hard.image.pixel(3, 0), qRgb(200, 100, 50));
    // A drawn pixel that equals the mask colour gets one step more red, so it does not become a
    // hole. nudged counts such pixels: here 1.
    EXPECT_EQ(hard.image.pixel(4, 0), qRgb(129, 64, 64));
    EXPECT_EQ(hard.nudged, 1);
}

// Only rectangles inside the frames group become frames, nested groups included; outside and after
// are ignored.
const QByteArray kScene = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30">
  <rect id="outside" x="0" y="0" width="5" height="5"/>
  <g id="frames" class="layer">
    <rect id="a" x="2" y="3" width="10" height="12"/>
    <g><rect id="b" x="1" y="1" width="1" height="1"/></g>
  </g>
  <rect id="after" x="0" y="0" width="5" height="5"/>
</svg>
)";

TEST(Skinart, FramesComeFromTheFramesGroupAndFillTheSkinFileTemplate) {
    QString error;
    const auto scene = skinart::read_scene(kScene, &error);
    ASSERT_TRUE(scene) << error.toStdString();
    EXPECT_EQ(scene->size, QSize(40, 30));
    // The keys come back sorted. page is not a rect in the scene but is added by read_scene, and
    // its xy expands to 0,0.
    EXPECT_EQ(scene->frames.keys(), (QList<QString>{"a", "b", "page"}));
    EXPECT_EQ(scene->frames["a"], QRect(2, 3, 10, 12));

    // xy gives x,y and xywh gives x,y,w,h, so frame a gives 2,3 and 2,3,10,12.
    const auto text = skinart::expand_template("#x=@{xy:a}\n#r=@{xywh:a},@{xy:page}\n#y=@{xy:b}",
                                               scene->frames, &error);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "#x=2,3\n#r=2,3,10,12,0,0\n#y=1,1");

    // An unknown frame name fails the expansion, and the error names that frame.
    EXPECT_FALSE(skinart::expand_template("#x=@{xy:missing}", scene->frames, &error));
    EXPECT_TRUE(error.contains("missing"));
}

TEST(Skinart, FramesMustBeWholePixels) {
    QByteArray svg = kScene;
    // A fractional x on frame a makes the whole read fail, and the error names the frame.
    svg.replace(R"(x="2" y="3")", R"(x="2.5" y="3")");
    QString error;
    EXPECT_FALSE(skinart::read_scene(svg, &error));
    EXPECT_TRUE(error.contains("frame a"));
}

TEST(Skinart, ComposeShowsTheLayersAndPlacesSymbolsInsideTheSvg) {
    // The listed layer ids get one style rule that shows them, and each symbol gets a use element
    // at its point; the result still ends with the closing svg tag.
    const QByteArray out = skinart::compose(kScene, {"stage", "face-01"}, {{"btn", QPoint(3, 4)}});
    EXPECT_TRUE(out.contains("<style>#stage,#face-01{display:inline}</style>"));
    EXPECT_TRUE(out.contains(R"(<use href="#btn" x="3" y="4"/>)"));
    EXPECT_TRUE(out.trimmed().endsWith("</svg>"));
}

TEST(Skinart, SkinFilesAreCp932WithCrLfAndRefuseCharactersOutsideIt) {
    QString error;
    // A bare LF becomes CR LF, an existing CR LF is not doubled, and a CR LF is added at the end.
    const auto bytes = skinart::cp932_crlf(QStringLiteral("#play\nを流すね！\r\n#/"), &error);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, QByteArray("#play\r\n\x82\xF0\x97\xAC\x82\xB7\x82\xCB\x81\x49\r\n#/\r\n"));

    // A character with no cp932 code fails the encoding, and the error gives its code point in U+
    // form.
    EXPECT_FALSE(skinart::cp932_crlf(QStringLiteral("すき\u2661"), &error));
    EXPECT_TRUE(error.contains("U+2661")) << error.toStdString();
}

TEST(Skinart, SilhouetteMismatchCountsPixelsCutInOnlyOneOfTheTwo) {
    QImage form(4, 1, QImage::Format_RGB32);
    form.setPixel(0, 0, kMaskColour);
    form.setPixel(1, 0, qRgb(1, 2, 3));
    form.setPixel(2, 0, qRgb(1, 2, 3));
    form.setPixel(3, 0, kMaskColour);
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(9, 9, 9)); // over a drawn pixel: fine
    picture.setPixel(1, 0, kMaskColour);   // would show the mask colour inside the window
    // At x 1, picture pixel 0 lies on drawn form pixel 1, which is fine. Picture pixel 1 is a
    // cut-out over drawn form pixel 2, which is one mismatch, first at (2, 0).
    const auto m = skinart::silhouette_mismatch(form, picture, QRect(1, 0, 2, 1));
    EXPECT_EQ(m.count, 1);
    EXPECT_EQ(m.first, QPoint(2, 0));
    // Shifted left, the drawn pixel also lands outside the form's shape.
    EXPECT_EQ(skinart::silhouette_mismatch(form, picture, QRect(0, 0, 2, 1)).count, 2);
    // At x 2, the drawn pixel lands on drawn form pixel 2 and the cut-out lands on cut form pixel
    // 3, so nothing differs.
    EXPECT_EQ(skinart::silhouette_mismatch(form, picture, QRect(2, 0, 2, 1)).count, 0);
}

TEST(Skinart, IconFileHoldsEverySize) {
    QList<QImage> images;
    for (int side : {16, 32, 256}) {
        QImage image(side, side, QImage::Format_ARGB32);
        // Only the 32-pixel image is half transparent, so the read-back can show that each image
        // keeps its own alpha.
        image.fill(qRgba(255, 122, 107, side == 32 ? 128 : 255));
        images << image;
    }
    QByteArray ico = skinart::ico_file(images);
    QBuffer buffer(&ico);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    ASSERT_EQ(reader.imageCount(), 3);
    QList<int> sides;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        sides << image.width();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), i == 1 ? 128 : 255);
    }
    EXPECT_EQ(sides, (QList<int>{16, 32, 256}));
}

} // namespace
