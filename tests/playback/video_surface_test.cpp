// Pictures reach the chosen surface, converted and scaled to the chosen rectangle.
#include "playback/video_surface.h"
#include "tests/playback/player_fixture.h"
#include "tests/support/media_clips.h"

#include <QImage>
#include <gtest/gtest.h>

namespace qub::test {
namespace {

// The thresholds accept a strongly blue pixel that is not exactly pure blue after conversion and
// scaling.
bool is_blue(QRgb c) {
    return qBlue(c) > 180 && qRed(c) < 60 && qGreen(c) < 60;
}

class Surfaces : public ::testing::Test {
protected:
    // Two surfaces are registered under handles 7 and 8 before the clip loads, so either can be
    // attached.
    void SetUp() override {
        player.device.register_surface(7, &first);
        player.device.register_surface(8, &second);
        const Clip blue = MediaClips::get().clip(QStringLiteral("blue.avi"));
        ASSERT_TRUE(player.ops.media_load(blue.path, false));
    }
    // Waits for a frame of the given size on the surface.
    QImage shown(VideoSurface& surface, QSize frame) {
        EXPECT_TRUE(run_until([&] { return surface.frame().size() == frame; }, 30000));
        return surface.frame();
    }

    // The surfaces are declared before the player, so the player is destroyed first while the
    // surfaces still exist.
    VideoSurface first;
    VideoSurface second;
    Player player;
};

TEST_F(Surfaces, ShowThePictureInTheChosenSurfaceAtTheChosenRectangle) {
    const SourceReading source = player.ops.media_source();
    ASSERT_EQ(source.kind, SourceReading::Kind::Picture);
    EXPECT_EQ(source.width(), 160);

    EXPECT_EQ(player.ops.media_attach(8), 0);
    EXPECT_EQ(player.ops.media_place(20, 10, 100, 80), 0);
    EXPECT_EQ(player.ops.media_play(), 0);
    const QImage image = shown(second, QSize(100, 80));
    EXPECT_EQ(second.destination(), QRect(20, 10, 100, 80));
    EXPECT_TRUE(is_blue(image.pixel(50, 40)));
    // A blue pixel at (1,1) shows the picture fills the rectangle to its corner.
    EXPECT_TRUE(is_blue(image.pixel(1, 1)));
    EXPECT_TRUE(first.frame().isNull());

    // Moved to the other surface, filling it.
    EXPECT_EQ(player.ops.media_attach(7), 0);
    EXPECT_EQ(player.ops.media_fill(200, 150), 0);
    EXPECT_EQ(player.ops.media_seek(0), 0); // a new frame even if the clip had ended
    const QImage filled = shown(first, QSize(200, 150));
    // media_fill places the picture at the origin, at the full given size.
    EXPECT_EQ(first.destination(), QRect(0, 0, 200, 150));
    EXPECT_TRUE(is_blue(filled.pixel(2, 2)));
    EXPECT_TRUE(is_blue(filled.pixel(197, 147)));
    EXPECT_TRUE(second.frame().isNull());

    // Closing the item clears the picture.
    EXPECT_EQ(player.ops.media_close(), 0);
    EXPECT_TRUE(first.frame().isNull());
}

TEST_F(Surfaces, RefuseAnUnknownHandleAndAnEmptyRectangle) {
    // Handle 9 is not registered yet. A zero width and a negative height are both refused.
    EXPECT_EQ(player.ops.media_attach(9), int(DeviceError::BadArgument));
    EXPECT_EQ(player.ops.media_place(0, 0, 0, 80), int(DeviceError::Refused));
    EXPECT_EQ(player.ops.media_place(0, 0, 100, -1), int(DeviceError::Refused));
    {
        // This surface is registered, then destroyed at the end of the block. Attaching its handle
        // afterwards fails with the same error as an unknown handle.
        VideoSurface gone;
        player.device.register_surface(9, &gone);
    }
    EXPECT_EQ(player.ops.media_attach(9), int(DeviceError::BadArgument));
}

} // namespace
} // namespace qub::test
