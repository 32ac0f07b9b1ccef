/*
 * Tests qub::parse_skin and qub::read_skin_file by feeding them whole skin texts and checking the
 * ParsedSkin they return. parse puts the magic first line and the fixed kFolder in front of each
 * body. all and only pick the directives of one variant type out of ParsedSkin::directives,
 * keeping file order. Each test then checks those directives, the notes for skipped lines and the
 * optional fatal load_error with its line. The cases cover the magic field, directive matching,
 * section text rules, touch areas, clamping, colours, path resolution, load errors, noted
 * misspellings and reading files in two encodings.
 */
#include "skin/skin_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every picture or font path the parser resolves is joined to this folder, and in_folder builds
// expected paths the same way, so whole strings can be compared.
const QString kFolder = QStringLiteral("/skins/test/");

qub::ParsedSkin parse(const char* body) {
    return qub::parse_skin(QStringLiteral("#qubskin\r\n") + QString::fromUtf8(body), kFolder);
}

// Copies every directive that holds alternative T, in file order, and skips the others. An empty
// result means no directive of that kind was parsed.
template <class T> std::vector<T> all(const qub::ParsedSkin& skin) {
    std::vector<T> out;
    for (const qub::SkinDirective& d : skin.directives) {
        if (const T* t = std::get_if<T>(&d))
            out.push_back(*t);
    }
    return out;
}

// Records a failure unless exactly one T was parsed, but still returns a value, so later checks
// fail on wrong fields instead of reading past an empty vector.
template <class T> T only(const qub::ParsedSkin& skin) {
    const std::vector<T> found = all<T>(skin);
    EXPECT_EQ(found.size(), 1u);
    // A default T stands in when none was found, and the first one is used when there are several.
    return found.empty() ? T{} : found.front();
}

QString in_folder(const char* name) {
    return kFolder + QString::fromUtf8(name);
}

// Only the first field of the first line decides. Blanks before it, quotes around it and further
// fields after it still count, but a change of case, extra characters or a blank line before it do
// not. A lone header yields no directives and no load error whether or not it is a skin.
TEST(SkinFile, MagicFieldDecidesWhetherItIsASkin) {
    const std::pair<const char*, bool> cases[] = {
        {"#qubskin", true},
        {"#qubskin\r\n", true},
        {"  #qubskin,x", true},
        {"\"#qubskin\"", true},
        {"#QUBSKIN", false},
        {"#qubskin2", false},
        {"", false},
        {"\r\n#qubskin", false},
    };
    for (const auto& [text, is_skin] : cases) {
        const qub::ParsedSkin skin = qub::parse_skin(QString::fromUtf8(text), kFolder);
        EXPECT_EQ(skin.is_skin, is_skin) << text;
        EXPECT_TRUE(skin.directives.empty()) << text;
        EXPECT_FALSE(skin.load_error) << text;
    }
}

// One directive of each kind, in file order. #start_anime, #buttonimage, #buttonposition and
// #version take their values from the line after the directive, and #version's text runs until
// '#/'.
TEST(SkinFile, EveryDirectiveReadsItsValuesInOrder) {
    const qub::ParsedSkin skin = parse(R"(#system=200
#form=back.bmp
#animewait=5
#repeat=1,2,r0.bmp,r1.bmp,r2.bmp,r3.bmp,r4.bmp,r5.bmp
#seekbar=3,4,bar.bmp,k0.bmp,k1.bmp
#tm_flag=1
#understick
#adjust=a1,a2,a3,a4,a5
#vskin=v0.bmp,v1.bmp,5,6
#start_anime
2
#anime=2,3,200,rnd20,f1.bmp,f2.bmp,f3.bmp
#mov=m0.bmp,m1.bmp,m2.bmp,m3.bmp,m4.bmp,m5.bmp,m6.bmp,m7.bmp,m8.bmp
#icon=qub.ico
#min=n0.bmp,n1.bmp,7,8
#exit=e0.bmp,e1.bmp,9,10
#menu=11,12,u0.bmp,u1.bmp
#face=2,face1.bmp,face2.bmp
#buttonimage
p0,p1,q0,q1,s0,s1,o0,o1,w0,w1,f0,f1,t0,t1,b0,b1
#text=10,20,30.5,40,&HFF,9.75
#number=1,2,3,4,16711680,ＭＳ ゴシック,12
#faceposition=13,14
#buttonposition
1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16
#version
v1
#/
)");
    ASSERT_TRUE(skin.is_skin);
    EXPECT_FALSE(skin.load_error);
    EXPECT_TRUE(skin.notes.empty());
    // Twenty-three directive lines give 23 directives. The value lines and the closing '#/' add
    // none.
    ASSERT_EQ(skin.directives.size(), 23u);
    // File order, with the line of each directive field.
    EXPECT_TRUE(std::holds_alternative<qub::SystemDirective>(skin.directives.front()));
    EXPECT_TRUE(std::holds_alternative<qub::VersionTextDirective>(skin.directives.back()));
    EXPECT_EQ(qub::directive_line(skin.directives[9]), 11);  // "#start_anime"
    EXPECT_EQ(qub::directive_line(skin.directives[10]), 13); // "#anime="

    // Picture fields keep the text as written in name and the folder-resolved form in path.
    EXPECT_EQ(only<qub::FormDirective>(skin).picture.path, in_folder("back.bmp"));
    EXPECT_EQ(only<qub::AnimeWaitDirective>(skin).seconds, 5);
    const auto repeat = only<qub::RepeatDirective>(skin);
    EXPECT_EQ(repeat.position, QPoint(1, 2));
    // #repeat reads a position and then six pictures, so index 5 is the last of them.
    EXPECT_EQ(repeat.pictures[5].name, QStringLiteral("r5.bmp"));
    const auto seekbar = only<qub::SeekbarDirective>(skin);
    EXPECT_EQ(seekbar.position, QPoint(3, 4));
    EXPECT_EQ(seekbar.bar.name, QStringLiteral("bar.bmp"));
    // The seekbar knob is a pair of pictures: k0.bmp is its normal form and k1.bmp its pressed
    // form.
    EXPECT_EQ(seekbar.knob.pressed.name, QStringLiteral("k1.bmp"));
    EXPECT_EQ(only<qub::TimeFlagDirective>(skin).value, 1);
    EXPECT_EQ(all<qub::UnderstickDirective>(skin).size(), 1u);
    EXPECT_EQ(only<qub::AdjustDirective>(skin).texts,
              (std::array<QString, 5>{"a1", "a2", "a3", "a4", "a5"}));
    EXPECT_EQ(only<qub::StartAnimeDirective>(skin).sequence, 2);
    const auto anime = only<qub::AnimeDirective>(skin);
    EXPECT_EQ(anime.sequence, 2);
    EXPECT_EQ(anime.frame_count, 3);
    EXPECT_EQ(anime.interval, 200);
    // The fourth #anime field is kept as text and is not read as a number.
    EXPECT_EQ(anime.pause_rule, QStringLiteral("rnd20"));
    ASSERT_EQ(anime.frames.size(), 3u);
    EXPECT_EQ(anime.frames[2].path, in_folder("f3.bmp"));
    // The frames listed on the #anime line carry that line's number, 13.
    EXPECT_EQ(anime.frames[2].line, 13);
    EXPECT_EQ(only<qub::MovieFrameDirective>(skin).pictures[8].name, QStringLiteral("m8.bmp"));
    EXPECT_EQ(only<qub::IconDirective>(skin).icon.name, QStringLiteral("qub.ico"));

    // #vskin, #min, #exit and #menu all become WindowButtonDirective and are told apart by button.
    // #menu lists its position before its pictures, while the other three list their pictures
    // first.
    const auto buttons = all<qub::WindowButtonDirective>(skin);
    ASSERT_EQ(buttons.size(), 4u);
    const std::tuple<qub::WindowButton, QPoint, const char*, const char*> expected[] = {
        {qub::WindowButton::SkinVersion, {5, 6}, "v0.bmp", "v1.bmp"},
        {qub::WindowButton::Minimise, {7, 8}, "n0.bmp", "n1.bmp"},
        {qub::WindowButton::Exit, {9, 10}, "e0.bmp", "e1.bmp"},
        {qub::WindowButton::Menu, {11, 12}, "u0.bmp", "u1.bmp"},
    };
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto& [which, position, normal, pressed] = expected[i];
        EXPECT_EQ(buttons[i].button, which);
        EXPECT_EQ(buttons[i].position, position);
        EXPECT_EQ(buttons[i].pictures.normal.name, QString::fromUtf8(normal));
        EXPECT_EQ(buttons[i].pictures.pressed.name, QString::fromUtf8(pressed));
    }

    const auto face = only<qub::FaceDirective>(skin);
    // The leading 2 is a count and is not itself a picture, so only the two names after it are
    // kept.
    ASSERT_EQ(face.pictures.size(), 2u);
    EXPECT_EQ(face.pictures[1].name, QStringLiteral("face2.bmp"));
    const auto images = only<qub::ButtonImageDirective>(skin);
    // #buttonimage fills buttons with normal and pressed pairs: p0 is the normal picture at kPlayb
    // and b1 the pressed picture at kMaeb.
    EXPECT_EQ(images.buttons[qub::kPlayb].normal.name, QStringLiteral("p0"));
    EXPECT_EQ(images.buttons[qub::kMaeb].pressed.name, QStringLiteral("b1"));
    const auto text = only<qub::TextDirective>(skin);
    EXPECT_EQ(text.rect, QRect(10, 20, 30, 40)); // 30.5 rounds to the even 30
    // &HFF in the colour field gives the same value as decimal 255, as ColoursInEitherNotation
    // shows.
    EXPECT_EQ(text.colour, 255);
    EXPECT_DOUBLE_EQ(text.font_size, 9.75);
    const auto number = only<qub::NumberDirective>(skin);
    EXPECT_EQ(number.rect, QRect(1, 2, 3, 4));
    // 16711680 is 0xFF0000. skin_colour takes red from the low byte, so this high byte comes out
    // as blue.
    EXPECT_EQ(qub::skin_colour(number.colour).blue, 255);
    // A font name made of wide and non-ASCII characters comes through unchanged.
    EXPECT_EQ(number.font_name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_DOUBLE_EQ(number.font_size, 12);
    EXPECT_EQ(only<qub::FacePositionDirective>(skin).position, QPoint(13, 14));
    const auto positions = only<qub::ButtonPositionDirective>(skin);
    // Sixteen numbers become eight points, so positions[7] is the last pair, (15, 16).
    EXPECT_EQ(positions.positions[0], QPoint(1, 2));
    EXPECT_EQ(positions.positions[7], QPoint(15, 16));
    EXPECT_EQ(only<qub::VersionTextDirective>(skin).text, QStringLiteral("v1"));
}

// Some directives, such as #playlist, match by prefix and ignore what follows. Whole directives
// such as #touch, #understick and #font must match exactly and in case. A blank before '=' breaks
// the match, but trailing blanks on the directive line are tolerated.
TEST(SkinFile, DirectivesMatchWholeOrByPrefix) {
    const struct {
        const char* text;
        std::size_t directives;
    } cases[] = {
        {"#playlist\r\n1\r\nx\r\n#/", 1}, // prefix without "=": the rest is ignored
        {"#form=a.bmp", 1},
        {"#form =a.bmp", 0},
        {"#touchy\r\n0", 0}, // whole directives must match exactly
        {"#understick2", 0},
        {"#Play\r\n1", 0}, // case counts
        {"#understick \r\n", 1},
        {"#font\r\n#/", 1},
        {"#fontx\r\n#/", 0},
    };
    for (const auto& c : cases) {
        // Every case here parses without a load error. A directive that does not match is skipped,
        // not treated as broken.
        const qub::ParsedSkin skin = parse(c.text);
        EXPECT_EQ(skin.directives.size(), c.directives) << c.text;
        EXPECT_FALSE(skin.load_error) << c.text;
    }
}

// Event sections take their face from a second field on the directive line, or else from the next
// line, and keep it as text even when it is not a number ('2a'). The following fields up to '#/'
// are joined with CRLF. An unquoted comma splits a line into two fields. Blank lines before the
// first text are dropped, while later blank lines, including one just before '#/', are kept.
TEST(SkinFile, SectionTextsFollowFieldRules) {
    const struct {
        const char* text;
        const char* face;
        const char* expected;
    } cases[] = {
        {"#play,3\r\nhello\r\n#/", "3", "hello"},
        {"#play\r\n3\r\nhello\r\n#/", "3", "hello"},
        {"#stop\r\n1\r\nfirst, second\r\n#/", "1", "first\r\nsecond"},
        {"#stop\r\n1\r\n\"first, second\"\r\n#/", "1", "first, second"},
        {"#pause\r\n\r\n\r\n\r\nstart\r\n\r\nend\r\n\r\n#/", "", "start\r\n\r\nend\r\n"},
        {"#error\r\n2a\r\n#/", "2a", ""},
        {"#play\r\n1\r\n#/ \r\n", "1", ""},
    };
    for (const auto& c : cases) {
        const qub::ParsedSkin skin = parse(c.text);
        ASSERT_FALSE(skin.load_error) << c.text;
        const auto event = only<qub::EventDirective>(skin);
        // In the #pause case the line after the directive is blank, so the face is empty and the
        // text starts only at "start".
        EXPECT_EQ(event.face, QString::fromUtf8(c.face)) << c.text;
        EXPECT_EQ(event.text, QString::fromUtf8(c.expected)) << c.text;
    }
}

// #beat keeps everything after '=' as its face text. #goodnight drops the blank line before its
// text, joins the rest with CRLF and raises no note.
TEST(SkinFile, BeatFaceAndGoodNightLine) {
    const qub::ParsedSkin skin = parse("#beat=12a5\r\n#goodnight\r\n\r\nおやすみ\r\nまたね\r\n#/");
    EXPECT_TRUE(skin.notes.empty());
    const auto beat = only<qub::BeatDirective>(skin);
    EXPECT_EQ(beat.face, QStringLiteral("12a5"));
    // beat.line is 2, the first body line.
    EXPECT_EQ(beat.line, 2);
    EXPECT_EQ(only<qub::GoodNightDirective>(skin).text, QStringLiteral("おやすみ\r\nまたね"));
}

// #time and #date split their text at a '%' field into before and after. The #date case puts every
// field on the directive line itself, separated by commas, and parses to the same shape.
TEST(SkinFile, ClockSectionsHaveTwoHalves) {
    const qub::ParsedSkin skin = parse("#time\r\n4\r\nIt is\r\nnow\r\n%\r\no'clock\r\n#/\r\n"
                                       "#date,a3,Today,%,is it,#/");
    const auto clocks = all<qub::ClockDirective>(skin);
    ASSERT_EQ(clocks.size(), 2u);
    EXPECT_EQ(clocks[0].which, qub::ClockAnnouncement::Time);
    EXPECT_EQ(clocks[0].face, QStringLiteral("4"));
    EXPECT_EQ(clocks[0].before, QStringLiteral("It is\r\nnow"));
    EXPECT_EQ(clocks[0].after, QStringLiteral("o'clock"));
    EXPECT_EQ(clocks[1].which, qub::ClockAnnouncement::Date);
    EXPECT_EQ(clocks[1].face, QStringLiteral("a3"));
    EXPECT_EQ(clocks[1].before, QStringLiteral("Today"));
    EXPECT_EQ(clocks[1].after, QStringLiteral("is it"));
}

// #touch reads an area count. Each area then has a line with a name, a rectangle and a kind,
// followed by numbered speech lines that end at '%/'. A literal backslash-n in the text becomes
// CRLF, and a line with no face field takes the face from the next line ('-1').
TEST(SkinFile, TouchAreasAndTheirLines) {
    const qub::ParsedSkin skin = parse("#touch\r\n2\r\n"
                                       "head,10,20,30,40,0\r\n"
                                       "01:おはよう！,1a2\r\n"
                                       "03:また\\nね\r\n-1\r\n"
                                       "3:abc,\r\n"
                                       "%/\r\n"
                                       "body,1,2,3,4,1\r\n%/\r\n");
    ASSERT_FALSE(skin.load_error);
    const auto touch = only<qub::TouchDirective>(skin);
    ASSERT_EQ(touch.areas.size(), 2u);
    const qub::TouchArea& head = touch.areas[0];
    EXPECT_EQ(head.rect, QRect(10, 20, 30, 40));
    EXPECT_EQ(head.kind, 0);
    // line_count is the number of speech lines read before '%/', three for this area.
    EXPECT_EQ(head.line_count, 3);
    ASSERT_EQ(head.lines.size(), 3u);
    EXPECT_EQ(head.lines[0].number, 1);
    EXPECT_EQ(head.lines[0].text, QStringLiteral("おはよう！"));
    EXPECT_EQ(head.lines[0].face, QStringLiteral("1a2"));
    EXPECT_EQ(head.lines[1].number, 3);
    EXPECT_EQ(head.lines[1].text, QStringLiteral("また\r\nね"));
    EXPECT_EQ(head.lines[1].face, QStringLiteral("-1"));
    EXPECT_EQ(head.lines[2].number, 3);
    // '3:abc,' is pinned to number 3 and text 'bc', with the empty field after its comma as the
    // face.
    EXPECT_EQ(head.lines[2].text, QStringLiteral("bc"));
    EXPECT_EQ(head.lines[2].face, QString());
    EXPECT_EQ(touch.areas[1].kind, 1);
    // An area whose '%/' follows at once has a count of 0 and no lines.
    EXPECT_EQ(touch.areas[1].line_count, 0);
}

// Only the one character after '=' becomes the sequence, so '12' gives 1. A non-digit or an empty
// field gives 0.
TEST(SkinFile, SequenceNumberIsTheOneCharacterAfterTheEqualsSign) {
    const std::pair<const char*, int> cases[] = {
        {"#anime=12,1,100,0,a.bmp", 1},
        {"#anime=x,1,100,0,a.bmp", 0},
        {"#anime=9,1,100,0,a.bmp", 9},
        {"#anime=,1,100,0,a.bmp", 0},
    };
    for (const auto& [text, sequence] : cases)
        EXPECT_EQ(only<qub::AnimeDirective>(parse(text)).sequence, sequence) << text;
}

// A #system value above 200 is rejected. The message writes the field as given, with a comma
// before its last two characters: 201 gives '2,01', and &H100 becomes '&H1,00'.
TEST(SkinFile, VersionCheckAndItsMessage) {
    const struct {
        const char* field;
        bool rejected;
        const char* message;
    } cases[] = {
        {"#system=200", false, ""},
        {"#system=150", false, ""},
        {"#system=201", true, "このスキンは Version2,01 以上専用です。"},
        {"#system=215", true, "このスキンは Version2,15 以上専用です。"},
        {"#system=&H100", true, "このスキンは Version&H1,00 以上専用です。"},
    };
    for (const auto& c : cases) {
        const auto system = only<qub::SystemDirective>(parse(c.field));
        EXPECT_EQ(system.rejected(), c.rejected) << c.field;
        if (c.rejected) {
            EXPECT_EQ(system.message(), QString::fromUtf8(c.message)) << c.field;
        }
    }
    EXPECT_EQ(QString::fromUtf16(qub::kVersionErrorTitle), QStringLiteral("バージョンエラー"));
}

// Positions and sizes far out of range are held at ±2^24 instead of overflowing. &HFFFFFFFF as a
// width also ends at 2^24, and the height field '9e9' is pinned to 9.
TEST(SkinFile, HugePositionsAndSizesAreHeldInRange) {
    const auto text =
        only<qub::TextDirective>(parse("#text=99999999999,-99999999999,&HFFFFFFFF,9e9,0,9"));
    EXPECT_EQ(text.rect.left(), 1 << 24);
    EXPECT_EQ(text.rect.top(), -(1 << 24));
    EXPECT_EQ(text.rect.width(), 1 << 24);
    EXPECT_EQ(text.rect.height(), 9);
}

// Decimal 255 and &HFF give the same value. skin_colour takes red from the low byte, so 4210816
// (0x404080) splits into red 128, green 64 and blue 64.
TEST(SkinFile, ColoursInEitherNotation) {
    const auto a = only<qub::TextDirective>(parse("#text=0,0,1,1,&HFF,9"));
    const auto b = only<qub::TextDirective>(parse("#text=0,0,1,1,255,9"));
    EXPECT_EQ(a.colour, b.colour);
    const qub::RgbColour red = qub::skin_colour(a.colour);
    EXPECT_EQ((std::array{red.red, red.green, red.blue}), (std::array{255, 0, 0}));
    const qub::RgbColour mask = qub::skin_colour(4210816);
    EXPECT_EQ((std::array{mask.red, mask.green, mask.blue}), (std::array{128, 64, 64}));
}

// In path a backslash becomes '/', while name keeps the text as written.
TEST(SkinFile, FileNamesResolveInsideTheSkinFolder) {
    const auto face = only<qub::FaceDirective>(
        parse("#face=4,faces\\smile.bmp,../outside.bmp,/etc/passwd,sub/../ok.bmp"));
    ASSERT_EQ(face.pictures.size(), 4u);
    EXPECT_EQ(face.pictures[0].path, in_folder("faces/smile.bmp"));
    EXPECT_EQ(face.pictures[0].name, QStringLiteral("faces\\smile.bmp"));
    // A name that climbs out of the folder with '..' gets an empty path, and so does an absolute
    // name.
    EXPECT_TRUE(face.pictures[1].path.isEmpty());
    EXPECT_TRUE(face.pictures[2].path.isEmpty());
    // A '..' that stays inside the folder is folded away.
    EXPECT_EQ(face.pictures[3].path, in_folder("ok.bmp"));
}

TEST(SkinFile, FontLinesAreReadWhole) {
    const auto font = only<qub::FontDirective>(parse("x,#font\r\na b.ttf\r\n\r\nc,d.ttf\r\n#/"));
    ASSERT_EQ(font.fonts.size(), 2u);
    EXPECT_EQ(font.fonts[0].name, QStringLiteral("a b.ttf"));
    EXPECT_EQ(font.fonts[1].name, QStringLiteral("c,d.ttf"));
    EXPECT_EQ(font.fonts[1].line, 5);
}

// A section whose values run out or are refused stops reading. It raises a fatal load_error on the
// line of that directive, and the directives read before it stay. A second #touch section is
// itself such an error, reported on its own line, 4.
TEST(SkinFile, ReadingStopsWithALoadErrorWhereTheSkinBreaks) {
    const struct {
        const char* text;
        int line;
        std::size_t kept; // directives read before the error
    } cases[] = {
        {"#tm_flag=1\r\n#play\r\n3\r\nhello", 3, 1},
        {"#time\r\n1\r\nbefore\r\n#/", 2, 0}, // "%" never comes
        {"#font\r\na.ttf", 2, 0},
        {"#min=a.bmp,b.bmp,1", 2, 0},
        {"#touch\r\n1\r\narea,1,2,3,4,0\r\n01:x,1", 2, 0},
        {"#touch\r\n0\r\n#touch\r\n0", 4, 1},
        {"#touch\r\n100", 2, 0},
        {"#touch,1,a,0,0,9,9,0,-5:x,0,%/", 2, 0},
        {"#anime=1,256,100,0", 2, 0},
    };
    for (const auto& c : cases) {
        const qub::ParsedSkin skin = parse(c.text);
        ASSERT_TRUE(skin.load_error) << c.text;
        EXPECT_TRUE(skin.load_error->fatal);
        EXPECT_EQ(skin.load_error->line, c.line) << c.text;
        EXPECT_EQ(skin.directives.size(), c.kept) << c.text;
    }
}

// An unknown directive is noted on its line and skipped together with the value lines under it,
// and reading goes on. '# comment', with a blank after '#', draws no note, and only the final
// #anime is kept.
TEST(SkinFile, MisspeltDirectivesAreSkippedAndNoted) {
    const qub::ParsedSkin skin = parse("#plya\r\n3\r\n#Form=x.bmp\r\n#understik\r\n# comment\r\n"
                                       "#buttonpositon\r\n#/\r\n#anime=1,1,1,0,a.bmp");
    EXPECT_EQ(skin.directives.size(), 1u);
    std::vector<int> lines;
    for (const qub::SkinProblem& p : skin.notes)
        lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 4, 5, 7}));
}

// The same file name is written first in one encoding, then in the other. read_skin_file must read
// both to the same version text.
TEST(SkinFile, ReadsCp932AndUtf8Files) {
    QTemporaryDir dir;
    const QByteArray cp932 = QByteArray("#qubskin\r\n#version\r\n") +
                             QByteArray::fromHex("82b182f182c982bf82cd") + "\r\n#/\r\n";
    const QByteArray utf8 = QStringLiteral("#qubskin\r\n#version\r\nこんにちは\r\n#/\r\n").toUtf8();
    for (const QByteArray& bytes : {cp932, utf8}) {
        QFile file(dir.filePath(QStringLiteral("s.qsf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const std::optional<qub::ParsedSkin> skin = qub::read_skin_file(file.fileName());
        ASSERT_TRUE(skin);
        EXPECT_EQ(only<qub::VersionTextDirective>(*skin).text, QStringLiteral("こんにちは"));
    }
    // skin_folder_of returns the folder of the file with a trailing '/'.
    EXPECT_EQ(qub::skin_folder_of(dir.filePath(QStringLiteral("s.qsf"))), dir.path() + u'/');
    // A file that does not exist gives no ParsedSkin at all.
    EXPECT_FALSE(qub::read_skin_file(dir.filePath(QStringLiteral("none.qsf"))));
}

} // namespace
