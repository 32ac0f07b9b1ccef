#include "playback/aiff_source.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace qub {
namespace {

void be(QByteArray& out, quint32 value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// A one-channel AIFF-C file at 8000 Hz (an AIFF file when compression is empty), with a comment
// chunk of odd size before the sound so that chunk padding is exercised.
QByteArray aiff(const char* compression, int bits, const QByteArray& samples, quint32 frames) {
    const bool aifc = *compression != '\0';
    QByteArray comm;
    be(comm, 1, 2);
    be(comm, frames, 4);
    be(comm, quint32(bits), 2);
    comm.append("\x40\x0b\xfa\x00\x00\x00\x00\x00\x00\x00", 10); // 8000 as an 80-bit number
    if (aifc)
        comm.append(compression, 4).append("\0\0", 2);
    QByteArray body(aifc ? "AIFC" : "AIFF");
    body.append("COMM");
    be(body, quint32(comm.size()), 4);
    body += comm;
    body.append("ANNO");
    be(body, 3, 4);
    body.append("abc\0", 4);
    body.append("SSND");
    be(body, quint32(8 + samples.size()), 4);
    be(body, 0, 4);
    be(body, 0, 4);
    body += samples;
    QByteArray file("FORM");
    be(file, quint32(body.size()), 4);
    return file + body;
}

class AiffWav : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<AiffWavStream> open(const QByteArray& bytes) {
        const QString path = dir.filePath(QString::number(++count_));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return nullptr;
        f.close();
        return AiffWavStream::open(path);
    }
    static QByteArray wav_data(AiffWavStream& s) { return s.read(0, s.size()).sliced(44); }
    static quint16 wav_tag(AiffWavStream& s) {
        return qFromLittleEndian<quint16>(s.read(20, 2).constData());
    }

private:
    int count_ = 0;
};

TEST_F(AiffWav, BigAndLittleEndianSamplesGiveTheSameWaveSamples) {
    const QByteArray big("\x12\x34\x80\x00\x7f\xff", 6);
    const QByteArray little("\x34\x12\x00\x80\xff\x7f", 6);
    auto plain = open(aiff("", 16, big, 3));
    auto twos = open(aiff("twos", 16, big, 3));
    auto sowt = open(aiff("sowt", 16, little, 3));
    ASSERT_TRUE(plain && twos && sowt);
    EXPECT_EQ(wav_data(*plain), little);
    EXPECT_EQ(wav_data(*twos), little);
    EXPECT_EQ(wav_data(*sowt), little);
    EXPECT_EQ(wav_tag(*sowt), 1); // PCM
    // A read that starts inside a sample still gets that sample turned around.
    EXPECT_EQ(plain->read(44 + 1, 3), little.sliced(1, 3));
    // 8-bit AIFF samples are signed, 8-bit WAVE samples unsigned.
    auto eight = open(aiff("", 8, QByteArray("\x00\x7f\x80", 3), 3));
    ASSERT_TRUE(eight);
    EXPECT_EQ(wav_data(*eight), QByteArray("\x80\xff\x00", 3));
}

TEST_F(AiffWav, CompandedSamplesPassThroughUnderTheirWaveFormat) {
    const QByteArray bytes("\x01\xfe\x55\xaa", 4);
    auto ulaw = open(aiff("ulaw", 16, bytes, 4));
    auto alaw = open(aiff("alaw", 16, bytes, 4));
    ASSERT_TRUE(ulaw && alaw);
    EXPECT_EQ(wav_tag(*ulaw), 7);
    EXPECT_EQ(wav_tag(*alaw), 6);
    EXPECT_EQ(wav_data(*ulaw), bytes);
    EXPECT_EQ(qFromLittleEndian<quint32>(ulaw->read(24, 4).constData()), 8000u); // sample rate
}

TEST_F(AiffWav, KeepsToTheSamplesTheFileHolds) {
    // The header promises 10 frames, the sound chunk holds 3 and a half.
    auto cut = open(aiff("", 16, QByteArray("\x00\x01\x00\x02\x00\x03\x00", 7), 10));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), 44 + 6);
    EXPECT_EQ(qFromLittleEndian<quint32>(cut->read(40, 4).constData()), 6u); // data size
    EXPECT_TRUE(cut->read(cut->size(), 10).isEmpty());
}

TEST_F(AiffWav, LeavesOtherFilesAlone) {
    EXPECT_FALSE(open(aiff("ima4", 16, QByteArray(34, '\0'), 64)));
    EXPECT_FALSE(open(aiff("", 16, QByteArray(), 0)));
    EXPECT_FALSE(open(QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16)));
    EXPECT_FALSE(open(aiff("", 16, QByteArray(4, '\0'), 2).left(30))); // cut short
}

} // namespace
} // namespace qub
