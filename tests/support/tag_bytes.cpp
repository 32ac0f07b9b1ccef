/*
 * Assembles ID3 version 2 tags byte by byte for tests. id3v2_tag() writes each frame's header and
 * body, then prefixes the tag header. The other helpers build text and picture frame bodies, and a
 * one-pixel PNG to put in them.
 */
#include "tests/support/tag_bytes.h"

#include <QBuffer>
#include <QImage>

namespace qub::test {

namespace {

// Most significant byte first: big_endian(0x1234, 3) gives 00 12 34.
QByteArray big_endian(quint32 value, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// Seven bits a byte, as ID3 version 2 writes the tag's size (and 2.4 each frame's).
QByteArray synchsafe(quint32 value) {
    // Example: 200 is 1 * 128 + 72, giving 00 00 01 48. Bits above the 28th are dropped.
    QByteArray out;
    for (int i = 3; i >= 0; --i)
        out.append(char((value >> (7 * i)) & 0x7F));
    return out;
}

} // namespace

QByteArray id3v2_tag(int version, const QList<Id3v2Frame>& frames) {
    QByteArray body;
    for (const Id3v2Frame& frame : frames) {
        // A claimed size lets a test write a header that disagrees with its body.
        const quint32 size = frame.claimed_size.value_or(quint32(frame.body.size()));
        body += frame.id;
        // Version 2 takes a three-byte size and no flags. Any version other than 2 or 4 gets the
        // version 3 layout: four plain size bytes, then two zero flag bytes. Version 4 uses a
        // synchsafe size.
        if (version == 2)
            body += big_endian(size, 3);
        else
            body += (version == 4 ? synchsafe(size) : big_endian(size, 4)) + QByteArray(2, '\0');
        body += frame.body;
    }
    // The header is "ID3", the major version, a zero revision and zero flags, then the synchsafe
    // size of the frames alone, without these ten bytes.
    return "ID3" + QByteArray(1, char(version)) + QByteArray(2, '\0') +
           synchsafe(quint32(body.size())) + body;
}

QByteArray id3v2_latin1(const QByteArray& bytes) {
    // The leading zero byte selects Latin-1 as the frame's text encoding.
    return QByteArray(1, '\0') + bytes;
}

QByteArray id3v2_utf16(const QString& text) {
    // Encoding byte 1 (UTF-16) is followed by the FF FE byte-order mark, and then each code unit
    // low byte first, with no terminator.
    QByteArray body("\x01\xFF\xFE", 3);
    for (const QChar c : text) {
        body.append(char(c.unicode() & 0xFF));
        body.append(char(c.unicode() >> 8));
    }
    return body;
}

QByteArray id3v2_picture(int type, const QByteArray& png) {
    // Encoding byte 0, the MIME type ending in a zero, the picture type, an empty zero-ended
    // description, then the PNG bytes.
    return QByteArray("\0image/png\0", 11) + char(type) + QByteArray(1, '\0') + png;
}

QByteArray png_pixel(quint8 red, quint8 green, quint8 blue) {
    QImage image(1, 1, QImage::Format_RGB32);
    // Format_RGB32 is opaque, so the pixel carries no alpha.
    image.fill(QColor(red, green, blue));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace qub::test
