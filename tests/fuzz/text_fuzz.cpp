// The text rule of the program's files: CP932, or UTF-8 when the bytes are well-formed UTF-8
// with a multi-byte sequence or begin with a byte-order mark; and the writing side, whose
// output must read back as the text it was given.
#include "common/text_codec.h"
#include "tests/fuzz/fuzz_support.h"

#include <QStringDecoder>

using qub::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes = qub::fuzz::input(data, size);
    if (qub::looks_like_utf8(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        utf8.decode(bytes);
        require(!utf8.hasError(), "taken for UTF-8 but not UTF-8");
    }
    for (const QString& text : {qub::decode_text(bytes), qub::decode_cp932(bytes)})
        require(qub::decode_text(qub::encode_text(text)) == text,
                "written text reads back otherwise");
    return 0;
}
