/*
 * Tests the number readers. leading_number reads a numeric prefix, skipping blanks even between
 * digits and accepting &H hex and &O octal. nearest_int rounds halves to even. whole_number and
 * whole_int round the same way and clamp overflowing text. leading_integer reads only plain
 * leading decimal digits.
 */
#include "common/numbers.h"

#include <QString>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct NumberCase {
    const char16_t* text;
    double value;
};

TEST(NumberRule, ReadsLeadingNumbersHexOctalAndBlanks) {
    // Blanks between digits are skipped, so "0 0 320 240" reads as 00320240, that is 320240. A
    // second dot or a comma ends the number, and a bad octal digit or an unknown & prefix gives 0.
    const NumberCase cases[] = {
        {u"", 0},       {u"abc", 0},   {u"12", 12},     {u"  42abc", 42}, {u"-7", -7},
        {u"+3", 3},     {u"1.5", 1.5}, {u"1.5.9", 1.5}, {u".25", 0.25},   {u"0 0 320 240", 320240},
        {u"1 2", 12},   {u"\t9", 9},   {u"&H10", 16},   {u"&hff", 255},   {u"&H404080", 4210816},
        {u"&O17", 15},  {u"&O9", 0},   {u"&X1", 0},     {u"rnd20", 0},    {u"4210816", 4210816},
        {u"12,34", 12},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(qub::leading_number(QStringView(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(NumberRule, NearestIntegerRoundsHalvesToEven) {
    const std::pair<double, qint64> cases[] = {
        {2.5, 2},   {3.5, 4}, {0.5, 0}, {1.5, 2},  {-2.5, -2},
        {-3.5, -4}, {2.4, 2}, {2.6, 3}, {-0.4, 0}, {1e9 + 0.5, 1000000000}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(qub::nearest_int(in), out) << in;
    EXPECT_EQ(qub::whole_number(u"2.5"), 2);
    EXPECT_EQ(qub::whole_number(u"3.5x"), 4);
    // Text past the 64-bit range gives a huge value of the same sign instead of wrapping;
    // whole_int clamps to the int limits instead.
    EXPECT_GT(qub::whole_number(u"999999999999999999999999999999"), 9'000'000'000'000'000'000);
    EXPECT_LT(qub::whole_number(u"-999999999999999999999999999999"), -9'000'000'000'000'000'000);
    EXPECT_EQ(qub::whole_int(u"99999999999"), std::numeric_limits<int>::max());
    EXPECT_EQ(qub::whole_int(u"-99999999999"), std::numeric_limits<int>::min());
    EXPECT_EQ(qub::whole_int(u"&H10"), 16);
}

TEST(NumberRule, NumericReplyIsLeadingDecimalInteger) {
    const std::pair<const char16_t*, qint64> cases[] = {
        {u"", 0}, {u"12345", 12345}, {u"12 34", 12}, {u" 5", 0}, {u"-5", 0}, {u"x9", 0}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(qub::leading_integer(QStringView(in)), out);
}

} // namespace
