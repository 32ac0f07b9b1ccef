/*
 * Checks the program's text rules: a CP932 round trip, when decode_text takes bytes as UTF-8,
 * which encoding encode_text picks, and the helpers that cut at NUL, format times, split and join
 * lines and take a file name from a path.
 */
#include "common/text_codec.h"
#include "common/text_util.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, Cp932RoundTripsJapaneseAndKeepsAsciiBackslash) {
    // Literal ASCII backslashes sit among multi-byte characters, so the round trip shows that
    // neither side confuses them with trailing bytes.
    const QString text = QStringLiteral("再生（Zキー）①～\\C:\\曲\\ソ表.mp3");
    const QByteArray bytes = qub::encode_cp932(text);
    // "再" is 0x8DC4 in Shift_JIS; "表" carries 0x5C as its second byte.
    EXPECT_TRUE(bytes.startsWith("\x8D\xC4"));
    EXPECT_EQ(qub::decode_cp932(bytes), text);
    // decode_text gives the same text because these CP932 bytes do not pass as UTF-8.
    EXPECT_EQ(qub::decode_text(bytes), text);
}

TEST(TextCodec, AcceptsUtf8OnlyWhereItCannotMisreadCp932) {
    const QString text = QStringLiteral("曲名.mp3");
    EXPECT_EQ(qub::decode_text(text.toUtf8()), text);
    EXPECT_EQ(qub::decode_text(QByteArray(QByteArray("\xEF\xBB\xBF") + text.toUtf8())), text);
    // Pure ASCII decodes the same under either encoding.
    EXPECT_EQ(qub::decode_text("plain ascii"), QStringLiteral("plain ascii"));

    struct Case {
        QByteArray bytes;
        bool utf8;
    };
    // Pure ASCII counts as not UTF-8 because it holds no multi-byte sequence.
    const Case cases[] = {
        {"ascii only", false},       {"\xE6\x9B\xB2", true},
        {"\xC3\xA9", true},          {"\xC0\x80", false}, // overlong
        {"\xED\xA0\x80", false},     {"\xE6\x9B", false}, // surrogate, cut short
        {"\xF4\x90\x80\x80", false}, {"\x82\xA0", false}, // past U+10FFFF, SJIS "あ"
        {"\xF0\x9F\x8E\xB5", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qub::looks_like_utf8(c.bytes), c.utf8) << c.bytes.toHex().toStdString();
}

TEST(TextCodec, WritesCp932WhenItHoldsTheTextElseUtf8AndReadsEitherBack) {
    struct Case {
        const char* text;
        bool cp932;
    };
    const Case cases[] = {
        {"/home/u/曲 ①.mp3", true},
        {"C:\\ascii\\only.wav", true},
        {"/music/Café.mp3", false},             // é has no CP932 form
        {"/music/\xF0\x9F\x8E\xB5.ogg", false}, // an emoji
        {"ﾃｩ", false}, // its CP932 bytes C3 A9 would be read back as UTF-8 "é"
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QByteArray bytes = qub::encode_text(text);
        // The output equals the CP932 encoding exactly when the writer chose CP932.
        EXPECT_EQ(bytes == qub::encode_cp932(text), c.cp932) << c.text;
        EXPECT_EQ(qub::decode_text(bytes), text) << c.text;
    }
    // Zero-width no-break spaces at the start are text, not byte-order marks.
    const QString marked = QStringLiteral(u"\uFEFF\uFEFF\u00E9");
    // The é forces UTF-8 output, so this checks that both leading U+FEFF characters come back.
    EXPECT_EQ(qub::decode_text(qub::encode_text(marked)), marked);
}

TEST(TextUtil, NulCutAndTimeText) {
    // The explicit length of 7 keeps the embedded NUL, and nul_cut keeps only what comes before
    // it.
    EXPECT_EQ(qub::nul_cut(QString::fromUtf16(u"abc\0def", 7)), QStringLiteral("abc"));
    EXPECT_EQ(qub::nul_cut(QStringLiteral("whole")), QStringLiteral("whole"));
    EXPECT_EQ(qub::nul_cut(QString()), QString());

    // Seconds are truncated and always two digits (999 gives 0:00, 61000 gives 1:01), minutes go
    // past 59 (4500000 gives 75:00), and negative times show 0:00.
    const std::pair<qint64, const char*> times[] = {
        {0, "0:00"},      {999, "0:00"},     {5000, "0:05"},     {61000, "1:01"},
        {205000, "3:25"}, {605000, "10:05"}, {4500000, "75:00"}, {-20, "0:00"}};
    for (const auto& [ms, text] : times)
        EXPECT_EQ(qub::time_text(ms), QString::fromLatin1(text)) << ms;
}

TEST(TextUtil, LinesEndAtCrLfLoneCrAndLf) {
    // A final terminator adds no empty line, and "\n\r" counts as two breaks because only CR
    // followed by LF pairs into one.
    const std::pair<const char16_t*, QStringList> cases[] = {
        {u"", {}},
        {u"a", {"a"}},
        {u"a\r\nb\r\n", {"a", "b"}},
        {u"a\rb", {"a", "b"}},
        {u"a\nb\n", {"a", "b"}},
        {u"a\r\n\r\nb", {"a", "", "b"}},
        {u"a\n\rb", {"a", "", "b"}},
        {u"\r\n", {""}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(qub::split_lines(QStringView(text)), lines)
            << QString::fromUtf16(text).toStdString();
    // Every line gets CRLF, the last one included.
    EXPECT_EQ(qub::join_crlf({"a", "", "b"}), QStringLiteral("a\r\n\r\nb\r\n"));
    // Either slash kind splits the path; with no slash the whole string is returned.
    EXPECT_EQ(qub::file_name_part(QStringLiteral("C:\\m\\a.mp3")), QStringLiteral("a.mp3"));
    EXPECT_EQ(qub::file_name_part(QStringLiteral("/m/b.ogg")), QStringLiteral("b.ogg"));
    EXPECT_EQ(qub::file_name_part(QStringLiteral("c.wav")), QStringLiteral("c.wav"));
}

} // namespace
