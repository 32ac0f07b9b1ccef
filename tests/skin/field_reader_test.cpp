/*
 * Checks how FieldReader cuts skin text into fields. Commas and CR, LF or CRLF end a field, and
 * blanks around unquoted fields are trimmed. Quotes keep commas, line breaks and blanks, and text
 * after a closing quote is dropped up to the next separator. all_fields drains next_field until it
 * returns no value, and texts keeps only each field's text. Other tests pin the line a field
 * starts on and what happens at the end of the data. They also cover next_line, which returns a
 * whole line unsplit and can be mixed with next_field calls.
 */
#include "skin/field_reader.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<qub::SkinField> all_fields(const QString& text) {
    qub::FieldReader reader(text);
    std::vector<qub::SkinField> fields;
    while (std::optional<qub::SkinField> field = reader.next_field())
        fields.push_back(*field);
    return fields;
}

QStringList texts(const std::vector<qub::SkinField>& fields) {
    QStringList out;
    for (const qub::SkinField& f : fields)
        out << f.text;
    return out;
}

TEST(FieldReader, CutsFieldsByTheRules) {
    const struct {
        const char* text;
        QStringList fields;
    } cases[] = {
        {"#play,3", {"#play", "3"}},
        {"#play\r\n3", {"#play", "3"}},
        {"#play\r\n3\r\n", {"#play", "3"}},
        {"  \ta  ,\t b ", {"a", "b"}},
        {"one,two\r\n", {"one", "two"}},
        {"\"one,two\"\r\n", {"one,two"}},
        {"\"kept\"dropped, after\r\nnext", {"kept", "after", "next"}},
        {"  \"  blanks kept  \"", {"  blanks kept  "}},
        {"\"across\r\nlines\",x", {"across\r\nlines", "x"}},
        {"\"never closed", {"never closed"}},
        {"\r\n\r\na", {"", "", "a"}},
        {"a,,b", {"a", "", "b"}},
        {"a,\r\nb", {"a", "", "b"}},
        {"lone\rcr\nlf\r\ncrlf", {"lone", "cr", "lf", "crlf"}},
        {"\"\"", {""}},
        {"", {}},
    };
    // A break after the last field adds no empty field, as "#play\r\n3\r\n" shows. Each blank line
    // before data does give one, and "a,\r\nb" gives one between the comma and the break.
    for (const auto& c : cases)
        EXPECT_EQ(texts(all_fields(QString::fromUtf8(c.text))), c.fields) << c.text;
}

TEST(FieldReader, FieldsKnowTheLineTheyStartOn) {
    const std::vector<qub::SkinField> fields =
        all_fields(QStringLiteral("a\r\n\r\n  b,c\rd\n\"e\r\nf\"\r\ng"));
    std::vector<int> lines;
    for (const auto& f : fields)
        lines.push_back(f.line);
    EXPECT_EQ(texts(fields), (QStringList{"a", "", "b", "c", "d", "e\r\nf", "g"}));
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 3, 4, 5, 7}));
}

TEST(FieldReader, NoDataLeftIsAnErrorNotAnEmptyField) {
    qub::FieldReader reader(QStringLiteral("last\r\n"));
    // Before the first read the trailing CRLF still counts as data; after "last" is read it is
    // used up and at_end turns true.
    EXPECT_FALSE(reader.at_end());
    EXPECT_EQ(reader.next_field()->text, QStringLiteral("last"));
    EXPECT_TRUE(reader.at_end());
    // At the end, both readers return no value rather than an empty field.
    EXPECT_FALSE(reader.next_field().has_value());
    EXPECT_FALSE(reader.next_line().has_value());
}

TEST(FieldReader, WholeLinesKeepCommasQuotesAndBlanks) {
    qub::FieldReader reader(QStringLiteral("#font\r\n a, \"b\" \r\nc\r#/\r\nafter"));
    EXPECT_EQ(reader.next_field()->text, QStringLiteral("#font"));
    // After next_field takes "#font", next_line returns the rest of the following line as it
    // stands: leading blank, comma and quotes included.
    EXPECT_EQ(reader.next_line()->text, QStringLiteral(" a, \"b\" "));
    const qub::SkinField c = *reader.next_line();
    EXPECT_EQ(c.text, QStringLiteral("c"));
    EXPECT_EQ(c.line, 3);
    EXPECT_EQ(reader.next_line()->text, QStringLiteral("#/"));
    EXPECT_EQ(reader.next_field()->text, QStringLiteral("after"));
}

} // namespace
