/*
 * Feeds the skin reader random and very large input, and relies on qub::test::exercise_skin_input
 * to report whether the reader held up. Random inputs are either raw bytes or strings of kPieces,
 * most of them behind the magic line. The large-file test builds four skins of 100,000 lines each
 * and checks counts that can only come out right if every line was read.
 */
#include "common/text_codec.h"
#include "skin/skin_file.h"
#include "tests/support/skin_input_exerciser.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace {

// Pieces that steer random input into the reader's corners: directives, end fields, quotes,
// separators, numbers and Shift_JIS lead bytes with no valid trail byte.
const std::array<QByteArrayView, 30> kPieces = {
    "#touch", "#anime=", "#font", "#play",    "#time",    "#face=",   "#system=", "#start_anime",
    "#/",     "%",       "%/",    ",",        "\"",       "\r\n",     "\r",       "\n",
    " ",      "\t",      "01:",   "\\n",      "255",      "-1",       "&H",       "99999999999",
    "a2",     "rnd",     "\x82",  "\x81\x7f", "\xe3\x81", "\xff\xfe",
};

QByteArray random_bytes(QRandomGenerator& rng, qsizetype size) {
    QByteArray out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(rng.bounded(256));
    return out;
}

QByteArray random_skin(QRandomGenerator& rng, int pieces) {
    // bounded(4) is zero one time in four, so three inputs in four start with the magic line and
    // reach the directive parser.
    QByteArray out = rng.bounded(4) ? "#qubskin\r\n" : "";
    for (int i = 0; i < pieces; ++i) {
        // One piece in five is one to seven random bytes, since bounded(1, 8) excludes 8.
        if (rng.bounded(5) == 0)
            out += random_bytes(rng, rng.bounded(1, 8));
        else
            out += kPieces[rng.bounded(static_cast<quint32>(kPieces.size()))];
    }
    return out;
}

TEST(SkinRobustness, RandomInputNeverBreaksTheReader) {
    QTemporaryDir dir;
    QRandomGenerator rng(20240611); // fixed seed: a failure is reproducible
    for (int round = 0; round < 3000; ++round) {
        // Every third round is raw bytes, up to 4095 of them. The others are built from 1 to 399
        // pieces.
        const QByteArray input = round % 3 == 0 ? random_bytes(rng, rng.bounded(4096))
                                                : random_skin(rng, rng.bounded(1, 400));
        ASSERT_TRUE(qub::test::exercise_skin_input(input, dir.path() + u'/'))
            << "round " << round << ": " << input.toHex().toStdString();
    }
}

TEST(SkinRobustness, HundredThousandLineFiles) {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const int kLines = 100'000;

    QByteArray section = "#qubskin\r\n#play\r\n1\r\n";
    QByteArray touch = "#qubskin\r\n#touch\r\n1\r\narea,0,0,10,10,0\r\n";
    QByteArray misspelt = "#qubskin\r\n";
    QByteArray faces = "#qubskin\r\n#face=100000\r\n";
    for (int i = 0; i < kLines; ++i) {
        // Each speech line is encoded with encode_cp932, so decode_text must turn those bytes back
        // into text.
        section += qub::encode_cp932(QString(u"せりふ、その" + QString::number(i))) + "\r\n";
        touch +=
            "0" + QByteArray::number(i % 9 + 1) + ":line\\n" + QByteArray::number(i) + ",1a1\r\n";
        misspelt += i % 3 ? "stray value\r\n" : "#plya\r\n";
        faces += "faces\\" + QByteArray::number(i) + ".bmp\r\n";
    }
    section += "#/\r\n";
    touch += "%/\r\n";

    const qub::ParsedSkin play = qub::parse_skin(qub::decode_text(section), folder);
    ASSERT_EQ(play.directives.size(), 1u);
    // Joining 100,000 lines with CRLF leaves 99,999 separators.
    EXPECT_EQ(std::get<qub::EventDirective>(play.directives[0]).text.count(u"\r\n"), kLines - 1);

    const qub::ParsedSkin areas = qub::parse_skin(qub::decode_text(touch), folder);
    ASSERT_FALSE(areas.load_error);
    EXPECT_EQ(std::get<qub::TouchDirective>(areas.directives[0]).areas[0].line_count, kLines);

    const qub::ParsedSkin notes = qub::parse_skin(qub::decode_text(misspelt), folder);
    EXPECT_EQ(notes.notes.size(), static_cast<std::size_t>((kLines + 2) / 3));

    const qub::ParsedSkin pictures = qub::parse_skin(qub::decode_text(faces), folder);
    ASSERT_EQ(pictures.directives.size(), 1u);
    EXPECT_EQ(std::get<qub::FaceDirective>(pictures.directives[0]).pictures.back().line,
              kLines + 2);

    EXPECT_TRUE(qub::test::exercise_skin_input(section, folder));
}

} // namespace
