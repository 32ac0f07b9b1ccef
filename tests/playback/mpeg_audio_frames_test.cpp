#include "playback/mpeg_audio_frames.h"

#include <QByteArray>
#include <QStringBuilder>
#include <gtest/gtest.h>

namespace qub {
namespace {

// MPEG-1 Layer III at 44.1 kHz: 1152 samples a frame. Bit-rate index 9 is 128 kbit/s (417
// bytes a frame), index 14 is 320 kbit/s (1044 bytes). MPEG-2 (version bits 2) at 22.05 kHz:
// 576 samples a frame, index 9 is 80 kbit/s.
QByteArray frame(int rate_index = 9, int version_bits = 3) {
    const int bit_rate = version_bits == 2 ? 80000 : rate_index == 9 ? 128000 : 320000;
    const int sample_rate = version_bits == 3 ? 44100 : 22050;
    const int size = (version_bits == 3 ? 144 : 72) * bit_rate / sample_rate;
    QByteArray f(size, '\0');
    f[0] = char(0xff);
    f[1] = char(0xe0 | (version_bits << 3) | (1 << 1) | 1); // Layer III, no CRC
    f[2] = char(rate_index << 4);
    f[3] = char(0xc0); // mono
    return f;
}

QByteArray frames(int count, int rate_index = 9) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += frame(rate_index);
    return out;
}

qint64 ms_of(int count, int samples = 1152, int rate = 44100) {
    return qint64(count) * samples * 1000 / rate;
}

TEST(MpegAudioFrames, CountsFramesWhateverTheirBitRates) {
    EXPECT_EQ(mpeg_audio_length_ms(frames(100)), ms_of(100));
    // A variable bit rate: the length comes from the frames, not from the file size.
    EXPECT_EQ(mpeg_audio_length_ms(QByteArray(frames(50, 9) + frames(50, 14))), ms_of(100));
    QByteArray mpeg2;
    for (int i = 0; i < 40; ++i)
        mpeg2 += frame(9, 2);
    EXPECT_EQ(mpeg_audio_length_ms(mpeg2), ms_of(40, 576, 22050));
}

TEST(MpegAudioFrames, SkipsTagsAndInformationFrames) {
    QByteArray id3("ID3\x04\x00\x00\x00\x00\x07\x68", 10); // 1000 bytes of tag follow
    id3 += QByteArray(1000, '\0');
    EXPECT_EQ(mpeg_audio_length_ms(QByteArray(id3 + frames(100))), ms_of(100));

    QByteArray xing = frame();
    xing.replace(4 + 17, 4, "Xing"); // after the mono side information
    EXPECT_EQ(mpeg_audio_length_ms(QByteArray(xing + frames(99))), ms_of(99));

    const QByteArray id3v1 = QByteArray("TAG") + QByteArray(125, 'x');
    EXPECT_EQ(mpeg_audio_length_ms(QByteArray(frames(100) + id3v1)), ms_of(100));
}

TEST(MpegAudioFrames, StepsOverDamageAndDropsACutOffLastFrame) {
    EXPECT_EQ(mpeg_audio_length_ms(QByteArray(frames(50) + QByteArray(37, '\x55') + frames(50))),
              ms_of(100));
    EXPECT_EQ(mpeg_audio_length_ms(frames(100).chopped(100)), ms_of(99));
}

TEST(MpegAudioFrames, RejectsWhatIsNoMpegAudio) {
    EXPECT_FALSE(mpeg_audio_length_ms(QByteArray()));
    EXPECT_FALSE(mpeg_audio_length_ms(QByteArray("This is a letter, not a song.\r\n")));
    EXPECT_FALSE(mpeg_audio_length_ms(frame())); // one frame chains to nothing
    EXPECT_FALSE(mpeg_audio_length_ms(QByteArray(100000, '\xff')));
}

} // namespace
} // namespace qub
