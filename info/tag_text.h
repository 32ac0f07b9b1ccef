#pragma once

#include <QByteArrayView>
#include <QString>

namespace qub {

// The text of a tag field whose bytes carry no trustworthy encoding: an ID3 version 1 field, an
// ID3 version 2 frame marked Latin-1, a RIFF INFO or AIFF text chunk. Japanese collections hold
// Shift_JIS (code page 932) there, newer taggers UTF-8, Western ones Latin-1. The reading is
//  - UTF-8 when the bytes are well-formed UTF-8 with at least one multi-byte sequence;
//  - CP932 when they are well-formed CP932 and hold a double-byte character that Latin-1 text
//    cannot: its lead byte in 0x81–0x9F (a control code in Latin-1) and either a trail byte
//    that is no ASCII letter, or a second such character right after it;
//  - otherwise Windows-1252, which reads every Latin-1 text as Latin-1.
// Valid Latin-1 text never holds 0x80–0x9F, so it is never taken for CP932. A character cut by
// the end of the bytes (a fixed-width field) is dropped instead of spoiling the reading.
QString decode_tag_text(QByteArrayView bytes);

} // namespace qub
