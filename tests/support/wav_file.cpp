/*
 * Builds small WAVE files for tests. write_wav puts a 44-byte RIFF header in little-endian order
 * with put16 and put32, appends the 16-bit mono PCM samples, and writes the whole buffer at once.
 * The two public helpers only work out the sample bytes and hand them to write_wav.
 */
#include "tests/support/wav_file.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

namespace qub::test {

namespace {
void put32(QByteArray& out, quint32 v) {
    char bytes[4];
    qToLittleEndian(v, bytes);
    out.append(bytes, 4);
}
void put16(QByteArray& out, quint16 v) {
    char bytes[2];
    qToLittleEndian(v, bytes);
    out.append(bytes, 2);
}

// A 16-bit mono PCM WAVE file of these samples.
bool write_wav(const QString& path, const QByteArray& pcm, int rate) {
    const auto data_size = static_cast<quint32>(pcm.size());
    QByteArray out("RIFF");
    // The RIFF size counts everything after this field: the 36 header bytes that follow, plus the
    // data. For example, 1600 PCM bytes give 1636.
    put32(out, 36 + data_size);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<quint32>(rate));
    // The byte rate is the sample rate times 2 bytes per mono 16-bit sample; block align 2 and 16
    // bits per sample follow.
    put32(out, static_cast<quint32>(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, data_size);
    out.append(pcm);
    QFile file(path);
    // False when the file cannot be opened or fewer bytes than the buffer were written.
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

} // namespace

bool write_silent_wav(const QString& path, int milliseconds, int rate) {
    // For example, 8000 Hz for 100 ms gives 800 samples, which is 1600 zero bytes; qint64 keeps
    // rate times milliseconds from overflowing int.
    const qint64 samples = qint64(rate) * milliseconds / 1000;
    return write_wav(path, QByteArray(static_cast<qsizetype>(samples * 2), '\0'), rate);
}

bool write_tone_wav(const QString& path, int tone_ms, int silence_ms) {
    constexpr int kRate = 44100;
    const qint64 tone = qint64(kRate) * tone_ms / 1000;
    const qint64 all = tone + qint64(kRate) * silence_ms / 1000;
    QByteArray pcm(static_cast<qsizetype>(all * 2), '\0');
    for (qint64 i = 0; i < tone; ++i) {
        // 16384 is half of the 16-bit full scale; the silence after the tone stays as the zero
        // bytes the buffer started with.
        const auto v = static_cast<qint16>(16384 * std::sin(2 * M_PI * 440 * double(i) / kRate));
        qToLittleEndian(v, pcm.data() + 2 * i);
    }
    return write_wav(path, pcm, kRate);
}

} // namespace qub::test
