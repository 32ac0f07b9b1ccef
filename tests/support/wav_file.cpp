#include "tests/support/wav_file.h"

#include <QFile>
#include <QtEndian>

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
} // namespace

bool write_silent_wav(const QString& path, int milliseconds, int rate) {
    const quint32 samples = static_cast<quint32>(qint64(rate) * milliseconds / 1000);
    const quint32 data_size = samples * 2;
    QByteArray out("RIFF");
    put32(out, 36 + data_size);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<quint32>(rate));
    put32(out, static_cast<quint32>(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, data_size);
    out.append(QByteArray(static_cast<qsizetype>(data_size), '\0'));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

} // namespace qub::test
