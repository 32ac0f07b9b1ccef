/*
 * Builds the fixtures the info tests feed to the readers: files in a temporary folder, ID3 version
 * 1 blocks, filler bodies, and standard MIDI files assembled from delta-timed events. midi_file
 * wraps each event list in its own MTrk chunk and adds the end-of-track event, so callers pass
 * only events built with at, meta or meta_event. run_qubtool starts the built tool from
 * QUB_DIST_DIR and collects its exit code, stdout lines and stderr.
 */
#include "tests/info/fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

namespace qub::test {

QString InfoFiles::write(const QString& name, const QByteArray& bytes) const {
    const QString full = dir_.filePath(name);
    QFile file(full);
    // A failed open or a short write records a test failure but still returns the path, so the
    // test goes on and fails at its own checks.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << full.toStdString();
    return full;
}

QByteArray id3_block(const Id3Fields& f) {
    const auto field = [&f](const QByteArray& value, int width) {
        // A longer value is cut to the width and a shorter one is padded with f.pad; for example,
        // "Tagged" at width 30 gets 24 pad bytes.
        return value.left(width).leftJustified(width, f.pad);
    };
    // The widths add up to the block's 128 bytes: 3 + 30 + 30 + 30, then the four-byte year, 30
    // for the comment and one closing byte.
    QByteArray block = field(f.marker, 3) + field(f.title, 30) + field(f.artist, 30) +
                       field(f.album, 30) + QByteArray("1999") + field(f.comment, 30) + '\x0C';
    return block;
}

QByteArray body_bytes(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(0x40 + i % 31);
    return bytes;
}

QByteArray meta_event(int type, const QByteArray& text) {
    // The leading 0x00 is a zero delta, so the event falls on the tick of the one before it. The
    // length takes a single byte.
    return QByteArray("\x00\xFF", 2) + char(type) + char(text.size()) + text;
}

namespace {
// Seven bits per byte, most significant group first, with the high bit set on every byte but the
// last. For example, 480 is 3·128 + 96, which gives 0x83 0x60, and 0 gives the single byte 0x00.
QByteArray variable_number(quint32 value) {
    QByteArray bytes(1, char(value & 0x7F));
    while (value >>= 7)
        bytes.prepend(char(0x80 | (value & 0x7F)));
    return bytes;
}
} // namespace

QByteArray at(quint32 delta, const QByteArray& event) {
    return variable_number(delta) + event;
}

QByteArray meta(int type, const QByteArray& data) {
    return QByteArray(1, '\xFF') + char(type) + variable_number(quint32(data.size())) + data;
}

QByteArray midi_file(const QList<QByteArray>& tracks) {
    // MThd with length 6 and format 1. The track count follows as two bytes with the high byte
    // always zero. The division 0x01E0 is 480 ticks per quarter note.
    QByteArray bytes("MThd\x00\x00\x00\x06\x00\x01", 10);
    bytes += char(0);
    bytes += char(tracks.size());
    bytes += QByteArray("\x01\xE0", 2);
    for (const QByteArray& events : tracks) {
        // Every track ends with the end-of-track meta event at a zero delta, so callers never add
        // it.
        const QByteArray body = events + QByteArray("\x00\xFF\x2F\x00", 4);
        bytes += "MTrk";
        // The chunk length is written as four big-endian bytes.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((body.size() >> shift) & 0xFF);
        bytes += body;
    }
    return bytes;
}

ToolRun run_qubtool(const QStringList& args) {
    // An unset folder is recorded as a failure, but the start is still tried, and the checks that
    // follow then fail on their own.
    if (qEnvironmentVariableIsEmpty("QUB_DIST_DIR"))
        ADD_FAILURE() << "QUB_DIST_DIR names no folder: run the test through CTest";
    QProcess process;
    process.start(qEnvironmentVariable("QUB_DIST_DIR") + "/qubtool", args);
    // A run still going after 30 s gives a default ToolRun: exit code -1, no lines and no errors.
    if (!process.waitForFinished(30000))
        return {};
    // Empty lines are skipped, so a blank line of output never shows up in lines.
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace qub::test
