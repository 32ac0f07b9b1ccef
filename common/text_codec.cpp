#include "common/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace qub {

namespace {
// ICU's "windows-31j" is Microsoft's code page 932 (NEC and IBM extensions, backslash and
// tilde kept as ASCII), which is what the program's files are written in.
constexpr const char* kCp932 = "windows-31j";
} // namespace

QString decode_cp932(QByteArrayView bytes) {
    QStringDecoder decoder(kCp932);
    if (!decoder.isValid())
        decoder = QStringDecoder("Shift_JIS");
    return decoder.decode(bytes);
}

QByteArray encode_cp932(QStringView text) {
    QStringEncoder encoder(kCp932);
    if (!encoder.isValid())
        encoder = QStringEncoder("Shift_JIS");
    return encoder.encode(text);
}

bool looks_like_utf8(QByteArrayView bytes) {
    bool multi = false;
    const auto n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int follow = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= follow; ++k) {
            if (i + k >= n)
                return false;
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((follow == 2 && cp < 0x800) || (follow == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        multi = true;
        i += follow + 1;
    }
    return multi;
}

QString decode_text(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // One mark is dropped; a second one is the text's own U+FEFF.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(bytes.sliced(3));
    }
    if (looks_like_utf8(bytes))
        return QString::fromUtf8(bytes);
    return decode_cp932(bytes);
}

QByteArray encode_text(QStringView text) {
    // CP932 bytes that happen to form UTF-8 would be read back as UTF-8: write those as UTF-8.
    QByteArray cp932 = encode_cp932(text);
    if (decode_cp932(cp932) == text && !looks_like_utf8(cp932))
        return cp932;
    // Reading drops one leading byte-order mark, so a text that begins with U+FEFF gets one
    // of its own in front.
    if (text.startsWith(QChar(0xFEFF)))
        return "\xEF\xBB\xBF" + text.toUtf8();
    return text.toUtf8();
}

} // namespace qub
