// The pure rules of the media operations: reading the source rectangle, the full-screen
// rectangle with the aspect kept, and the package named for a missing plugin.
#include "playback/media_ops.h"
#include "playback/missing_parts.h"

#include <gtest/gtest.h>

namespace qub {
namespace {

using Kind = SourceReading::Kind;

// Width is the third number minus the first and height the fourth minus the second, e.g. "10 20
// 330 260" gives 320 by 240; both positive is Picture, both zero (also from an empty reply) is
// NoPicture, and anything else is Neither.
TEST(SourceRectangle, ReadsTheReplyByThePlayersRule) {
    struct Row {
        const char* reply;
        Kind kind;
        qint64 width, height;
    };
    const Row rows[] = {
        {"0 0 0 0", Kind::NoPicture, 0, 0},
        {"", Kind::NoPicture, 0, 0},
        {"0 0 320 240", Kind::Picture, 320, 240},
        {"10 20 330 260", Kind::Picture, 320, 240},
        {"0 0 320 240 junk", Kind::Picture, 320, 240}, // s4 is the rest, read as a number
        {"0 0 0 240", Kind::Neither, 0, 240},
        {"5 5 3 240", Kind::Neither, -2, 235},
        {"0 0 320", Kind::Neither, 320, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const SourceReading r = read_source_rectangle(QString::fromLatin1(row.reply));
        EXPECT_EQ(r.kind, row.kind);
        EXPECT_EQ(r.width(), row.width);
        EXPECT_EQ(r.height(), row.height);
    }
}

// A picture wider than tall is fitted to the screen's width, otherwise to its height, whatever the
// screen's shape: 320x240 on 1920x1080 becomes 1920x1440 at y (1080 - 1440) / 2 = -180. The centre
// offset is rounded half to even, so 250.5 gives 250 and 251.5 gives 252; a 0x0 picture gives an
// empty rectangle.
TEST(FullScreenAspect, ScalesToTheScreenAndCentresWithHalvesToEven) {
    struct Row {
        QSize screen, picture;
        QRect expected;
    };
    const Row rows[] = {
        {{1920, 1080}, {640, 360}, {0, 0, 1920, 1080}},
        {{1920, 1080}, {320, 240}, {0, -180, 1920, 1440}}, // wider, yet narrower than the screen
        {{1920, 1080}, {240, 320}, {555, 0, 810, 1080}},
        {{1920, 1080}, {100, 100}, {420, 0, 1080, 1080}},
        {{1001, 500}, {100, 100}, {250, 0, 500, 500}}, // x = 250.5
        {{1003, 500}, {100, 100}, {252, 0, 500, 500}}, // x = 251.5
        {{800, 601}, {200, 100}, {0, 100, 800, 400}},  // y = 100.5
        {{800, 603}, {200, 100}, {0, 102, 800, 400}},  // y = 101.5
        {{1000, 1000}, {3, 2}, {0, 167, 1000, 667}},   // h = 666.67
        {{1920, 1080}, {0, 0}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.picture.width() << 'x' << row.picture.height() << " on "
                     << row.screen.width() << 'x' << row.screen.height());
        EXPECT_EQ(full_screen_aspect_rect(row.screen, row.picture), row.expected);
    }
}

// The package depends on the media type in the detail's last field, down to its fields: MPEG audio
// version 1 layer 3 names gstreamer1.0-plugins-good, while version 4 names gstreamer1.0-libav.
TEST(MissingPlugin, NamesTheDebianPackageThatBringsIt) {
    struct Row {
        const char* detail;
        const char* package;
    };
    const Row rows[] = {
        {"gstreamer|1.0|playbin|WMA decoder|decoder-audio/x-wma, wmaversion=(int)2",
         "gstreamer1.0-libav"},
        {"gstreamer|1.0|playbin|MIDI|decoder-audio/x-midi-event", "gstreamer1.0-plugins-bad"},
        {"gstreamer|1.0|playbin|MPEG|demuxer-video/mpeg, systemstream=(boolean)true",
         "gstreamer1.0-plugins-bad"},
        {"gstreamer|1.0|playbin|MP3|decoder-audio/mpeg, mpegversion=(int)1, layer=(int)3",
         "gstreamer1.0-plugins-good"},
        {"gstreamer|1.0|playbin|AAC|decoder-audio/mpeg, mpegversion=(int)4", "gstreamer1.0-libav"},
        {"gstreamer|1.0|playbin|ASF|demuxer-video/x-ms-asf", "gstreamer1.0-plugins-ugly"},
        {"gstreamer|1.0|playbin|Vorbis|decoder-audio/x-vorbis", "gstreamer1.0-plugins-base"},
        {"gstreamer|1.0|playbin|H.265|decoder-video/x-h265", "gstreamer1.0-libav"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.detail);
        EXPECT_EQ(package_for_missing_plugin(QString::fromLatin1(row.detail)),
                  QLatin1String(row.package));
    }
}

} // namespace
} // namespace qub
