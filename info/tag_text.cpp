#include "info/tag_text.h"

#include "common/text_codec.h"

#include <QStringDecoder>

namespace qub {

namespace {

using Byte = unsigned char;

Byte byte_at(QByteArrayView bytes, qsizetype i) {
    return static_cast<Byte>(bytes[i]);
}

// How many of the bytes to read as UTF-8: all but a sequence cut short by their end.
qsizetype utf8_without_cut_end(QByteArrayView bytes) {
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const Byte c = byte_at(bytes, n - back);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

bool cp932_lead(Byte c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool cp932_trail(Byte c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

bool ascii_letter(Byte c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bytes read as CP932: whether they are well-formed, how many to keep (a lead byte at the
// very end is cut), and whether they hold a character that Latin-1 text cannot.
struct Cp932Scan {
    bool well_formed = true;
    qsizetype kept = 0;
    bool japanese = false;
};

Cp932Scan scan_cp932(QByteArrayView bytes) {
    Cp932Scan scan{.kept = bytes.size()};
    qsizetype previous_end = -1; // just after the last double-byte character
    bool previous_low_lead = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const Byte c = byte_at(bytes, i);
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) { // ASCII, half-width katakana
            ++i;
            continue;
        }
        if (!cp932_lead(c))
            return {.well_formed = false};
        if (i + 1 == bytes.size()) {
            scan.kept = i;
            break;
        }
        const Byte trail = byte_at(bytes, i + 1);
        if (!cp932_trail(trail))
            return {.well_formed = false};
        // Kana, punctuation and the common kanji have lead bytes 0x81–0x9F.
        const bool low_lead = c <= 0x9F;
        if (low_lead && (trail >= 0x80 || !ascii_letter(trail)))
            scan.japanese = true;
        if (previous_end == i && (low_lead || previous_low_lead))
            scan.japanese = true;
        previous_end = i + 2;
        previous_low_lead = low_lead;
        i += 2;
    }
    return scan;
}

QString decode_windows_1252(QByteArrayView bytes) {
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

} // namespace

QString decode_tag_text(QByteArrayView bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return Byte(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    const QByteArrayView utf8 = bytes.first(utf8_without_cut_end(bytes));
    if (looks_like_utf8(utf8))
        return QString::fromUtf8(utf8);
    const Cp932Scan cp932 = scan_cp932(bytes);
    if (cp932.well_formed && cp932.japanese) {
        const QString text = decode_cp932(bytes.first(cp932.kept));
        if (!text.contains(QChar::ReplacementCharacter))
            return text;
    }
    return decode_windows_1252(bytes);
}

} // namespace qub
