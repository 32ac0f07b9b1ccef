#pragma once

#include <QByteArray>
#include <QString>

// Text files of the program (settings, playlists, lyrics, skins) are Shift_JIS (code page 932)
// with CR LF line ends. Linux users often write UTF-8 instead, so reading also accepts UTF-8
// where that cannot misread a CP932 file: a UTF-8 byte-order mark, or bytes that are valid UTF-8
// and contain at least one multi-byte sequence.
namespace qub {

QString decode_cp932(QByteArrayView bytes);
QByteArray encode_cp932(QStringView text);

// True when the bytes are well-formed UTF-8 and hold at least one multi-byte sequence.
bool looks_like_utf8(QByteArrayView bytes);

// CP932, or UTF-8 by the rule above. A leading UTF-8 byte-order mark is dropped.
QString decode_text(QByteArrayView bytes);

// CP932 when the text has a CP932 form for every character (and decode_text would read those
// bytes back as CP932); otherwise UTF-8, so a name outside the code page is not lost.
QByteArray encode_text(QStringView text);

} // namespace qub
