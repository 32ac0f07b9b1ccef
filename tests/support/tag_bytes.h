#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace qub::test {

// One frame of an ID3 version 2 tag: its identifier (three letters in version 2.2, four
// after) and its body. A claimed size, when given, is written instead of the body's own.
struct Id3v2Frame {
    QByteArray id;
    QByteArray body;
    std::optional<quint32> claimed_size{};
};

// An ID3 version 2 tag of the major version 2, 3 or 4, its sizes written as that version wants.
QByteArray id3v2_tag(int version, const QList<Id3v2Frame>& frames);

// Bodies of text frames: Latin-1 (the bytes as they are), UTF-16 with a byte-order mark.
QByteArray id3v2_latin1(const QByteArray& bytes);
QByteArray id3v2_utf16(const QString& text);
// The body of a picture frame (version 2.3 and 2.4) of the given picture type.
QByteArray id3v2_picture(int type, const QByteArray& png);

// A one-pixel PNG picture of the given colour.
QByteArray png_pixel(quint8 red, quint8 green, quint8 blue);

} // namespace qub::test
