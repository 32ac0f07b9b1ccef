#include "common/text_codec.h"
#include "info/tag_text.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace qub {
namespace {

QByteArray latin1(const QString& text) {
    return text.toLatin1();
}

TEST(TagText, ReadsEachRealKindOfBytes) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } rows[] = {
        {"ASCII", "Song 1", "Song 1"},
        // Latin-1 accents, alone, at the end, next to each other and as capitals.
        {"accent at the end", latin1("Café"), "Café"},
        {"accent before a letter", latin1("Cafés au lait"), "Cafés au lait"},
        {"two accents together", latin1("Canção"), "Canção"},
        {"o umlaut and sharp s", latin1("Größe"), "Größe"},
        {"capital accent", latin1("Émile"), "Émile"},
        {"several words", latin1("Crème brûlée, Motörhead"), "Crème brûlée, Motörhead"},
        {"symbols", latin1("© 1999 ½"), "© 1999 ½"},
        // Windows-1252 punctuation in a field called Latin-1.
        {"curly apostrophe", "Don\x92t stop", "Don’t stop"},
        // CP932: hiragana and kanji, katakana whose trail bytes are ASCII, a lone kanji with a
        // backslash as its trail, half-width katakana, Japanese among ASCII.
        {"kana and kanji", encode_cp932(u"夜の曲"), "夜の曲"},
        {"katakana", encode_cp932(u"ソング"), "ソング"},
        {"katakana with letter trails", encode_cp932(u"アイ"), "アイ"},
        {"one kanji", encode_cp932(u"表"), "表"},
        {"half-width katakana", encode_cp932(u"ｱﾆﾒの歌"), "ｱﾆﾒの歌"},
        {"mixed", encode_cp932(u"Love 東京 2"), "Love 東京 2"},
        {"CP932 cut at the end", encode_cp932(u"夜の曲").chopped(1), "夜の"},
        // UTF-8, also when a field's width cut its last character.
        {"UTF-8 Japanese", QByteArray("夜の曲"), "夜の曲"},
        {"UTF-8 accent", "Caf\xC3\xA9", "Café"},
        {"UTF-8 mixed", QByteArray("Rock ☕ 2"), "Rock ☕ 2"},
        {"UTF-8 cut at the end", QByteArray("aあい").chopped(1), "aあ"},
        // Bytes that are no text in any of them still give every byte a character.
        {"no encoding fits", "\x80\xFF", "€ÿ"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(decode_tag_text(row.bytes), row.text) << row.name;
}

// Valid Latin-1 never holds 0x80–0x9F, so no word of it may come out as Japanese: every
// printable accented character and symbol after a letter, before one, and in pairs. (A pair
// that happens to be well-formed UTF-8, such as "Ã©", is read as UTF-8, which no Japanese
// text is either.)
TEST(TagText, NeverTakesLatin1ForJapanese) {
    const auto japanese = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
    };
    for (char16_t first = 0xA0; first <= 0xFF; ++first) {
        QStringList texts{u"x" + QChar(first), u"x" + QChar(first) + u"y"};
        for (char16_t second = 0xA0; second <= 0xFF; ++second)
            texts.append(u"x" + QChar(first) + QChar(second) + u"y");
        for (const QString& text : texts)
            ASSERT_FALSE(japanese(decode_tag_text(latin1(text)))) << text.toStdString();
    }
}

} // namespace
} // namespace qub
