/*
 * Tests how the information window is filled from a file's tags. It covers the trimming and
 * file-name helpers, the 128-byte ID3 version 1 block at a file's end, version 2 tags winning over
 * it, titles taken from a MIDI file's first track, and the qubtool tags command. Each test builds
 * a Readers bundle whose MediaInfo writes both into a PlayerState and into a WindowRecord. Every
 * check can then compare what MediaInfo holds, what it told the window, and what title the player
 * state got. The fixtures write each file fresh into a test folder before it is read.
 */
#include "common/player_state.h"
#include "common/text_codec.h"
#include "info/media_info.h"
#include "tests/info/fixtures.h"
#include "tests/support/tag_bytes.h"

#include <gtest/gtest.h>
#include <map>

namespace qub {

// Lets GoogleTest print an InfoBox in a failed EXPECT_EQ as its colour, quoted text and source, so
// a mismatch inside a four-box array can be read.
void PrintTo(const InfoBox& box, std::ostream* os) {
    *os << (box.white ? "white" : "grey") << " \"" << box.text.toStdString() << "\" ("
        << box.source.toStdString() << ")";
}

namespace {

using test::id3_block;
using test::Id3Fields;
using test::meta_event;
using test::midi_file;

// What the information window shows, as the readers leave it.
class WindowRecord final : public InfoView {
public:
    void show_caption(const QString& text) override { caption = text; }
    // A later call for the same index replaces the earlier box, so a preset entry survives only if
    // no read sends that index.
    void show_box(int index, const InfoBox& box) override { boxes[index] = box; }
    QString caption;
    std::map<int, InfoBox> boxes;
};

// Members are built in declaration order, so state and window exist before info takes references
// to them; moving info above them would hand it unconstructed objects.
struct Readers {
    PlayerState state;
    WindowRecord window;
    MediaInfo info{state.info, window};

    // The four text boxes in the order the rows list them: title, artist, album, comment.
    std::array<InfoBox, 4> shown() const {
        return {info.box(MediaInfo::Title), info.box(MediaInfo::Artist), info.box(MediaInfo::Album),
                info.box(MediaInfo::Comment)};
    }
};

// Builds an aggregate of text, white flag and source; the default source is the one a version 1
// block gives.
InfoBox white(const QString& text, const QString& source = "id3v1") {
    return {text, true, source};
}
// The default InfoBox, used as the grey, empty box a read leaves where it found no field.
const InfoBox kGrey{};

// The rows pin the edge cases: a NUL followed by text is kept, a run of NULs alone becomes empty,
// while a field of blanks alone is left whole.
TEST(TagTrim, CutsAtTheFirstNulThenDropsTrailingBlanksAndNuls) {
    const QString nul(QChar(0));
    const struct {
        QString in, out;
    } rows[] = {
        {"Song", "Song"},
        {"Song   ", "Song"},
        {"Song" + nul + nul + nul, "Song"},
        {"Ab" + nul + "cd " + nul, "Ab" + nul + "cd"}, // NULs inside stay
        {"   ", "   "},                                // blanks only stay blanks
        {"  " + nul + " ", "  "},
        {nul + "x", nul + "x"},
        {nul + nul, ""},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(tag_trim(row.in), row.out) << row.in.toStdString();
}

// CFn keeps what follows the last slash, backslash or NUL; caption_for puts a fixed prefix before
// that name, and an empty path gives the prefix alone.
TEST(TagNames, CfnAndCaptionTakeTheNamePart) {
    const QString nul(QChar(0));
    EXPECT_EQ(CFn("/music/a b.mid"), "a b.mid");
    EXPECT_EQ(CFn(R"(C:\music\x.mid)"), "x.mid");
    EXPECT_EQ(CFn("/m/ab" + nul + "cd.mid"), "cd.mid");
    EXPECT_EQ(CFn("plain.mid"), "plain.mid");
    EXPECT_EQ(MediaInfo::caption_for("/music/曲.mp3"), "MP3/MIDI 情報：曲.mp3");
    EXPECT_EQ(MediaInfo::caption_for(""), "MP3/MIDI 情報：");
}

TEST(Id3Read, FieldsAndBoxesOfEachKindOfBlock) {
    test::InfoFiles files;
    // Audio bytes ahead of the block, so the block is the file's last 128 bytes with data before
    // it.
    const QByteArray body = test::body_bytes(300);
    const QByteArray nul3("\0\0\0", 3);
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<QString> tag_title;
        std::array<InfoBox, 4> boxes;
    } rows[] = {
        {"nul-padded",
         body + id3_block({.title = "Song", .artist = "Band", .album = "Disc", .comment = "Fine"}),
         "Song",
         {white("Song"), white("Band"), white("Disc"), white("Fine")}},
        {"blank-padded",
         body + id3_block({.title = "Song", .artist = "Band", .pad = ' '}),
         "Song",
         {white("Song"), white("Band"), white(QString(30, u' ')), white(QString(28, u' '))}},
        {"artist starts with NUL",
         body + id3_block({.title = "Song", .artist = QByteArray("\0Hidden", 7)}),
         "Song",
         {white("Song"), kGrey, kGrey, kGrey}},
        {"NULs inside a field",
         body + id3_block({.title = QByteArray("Ab\0cd", 5), .album = "X"}),
         QString("Ab") + QChar(0) + "cd",
         {white(QString("Ab") + QChar(0) + "cd"), kGrey, white("X"), kGrey}},
        {"Shift_JIS",
         body + id3_block({.title = encode_cp932(u"夜の曲"), .artist = encode_cp932(u"歌手")}),
         "夜の曲",
         {white("夜の曲"), white("歌手"), kGrey, kGrey}},
        // The comment area's last two bytes and the genre byte are not read.
        {"28-character comment",
         body + id3_block({.title = "T", .comment = "0123456789012345678901234567XY"}),
         "T",
         {white("T"), kGrey, kGrey, white("0123456789012345678901234567")}},
        // Tagged for the title rule, but the boxes only take an upper-case marker.
        {"lower-case marker",
         body + id3_block({.marker = "tag", .title = "Quiet"}),
         "Quiet",
         {kGrey, kGrey, kGrey, kGrey}},
        {"no tag", body + QByteArray(128, 'x'), std::nullopt, {kGrey, kGrey, kGrey, kGrey}},
        {"silence", QByteArray(500, '\0'), std::nullopt, {kGrey, kGrey, kGrey, kGrey}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row first reads a file with Old in every box, so it shows whether the next read
        // replaces a box or turns it grey; the no tag and silence rows, long enough to hold a
        // block but without a marker, turn all four grey.
        Readers r;
        // Boxes filled by an earlier file, to show what each read replaces.
        r.info.read_tags(files.write(
            "before.mp3",
            body + id3_block({.title = "Old", .artist = "Old", .album = "Old", .comment = "Old"})));
        // Named after the row so that the caption checked below carries the same name.
        const QString path = files.write(QString("%1.mp3").arg(row.name), row.bytes);
        r.info.read_tags(path);
        EXPECT_EQ(r.state.info.tag_title, row.tag_title);
        EXPECT_EQ(r.shown(), row.boxes);
        // The title box must also have reached the window through show_box, not only be held by
        // MediaInfo.
        EXPECT_EQ(r.window.boxes[MediaInfo::Title], row.boxes[0]);
        EXPECT_EQ(r.window.caption, QString("MP3/MIDI 情報：%1.mp3").arg(row.name));
    }
}

TEST(Id3Read, YearGenreAndTrackOfTheBlock) {
    test::InfoFiles files;
    Readers r;
    // Version 1.1 keeps a track number in the comment's last two bytes.
    QByteArray block = id3_block({.title = "T", .comment = QByteArray(28, ' ') + '\0' + '\x07'});
    // The genre byte is the block's last; 0x11 is expected to read as Rock, and the year, never
    // set here, comes from id3_block as 1999.
    block[127] = '\x11';
    r.info.read_tags(files.write("v11.mp3", test::body_bytes(200) + block));
    EXPECT_EQ(r.info.box(MediaInfo::Year), white("1999", "id3v1.1"));
    EXPECT_EQ(r.info.box(MediaInfo::Genre), white("Rock", "id3v1.1"));
    EXPECT_EQ(r.info.box(MediaInfo::Track), white("7", "id3v1.1"));
    // Version 1.0 has no track; genre 255 names none; a year starting with NUL is left out.
    block = id3_block({.title = "T", .comment = QByteArray(30, 'c')});
    // Offset 93 is where the four year bytes start: 3 marker bytes plus three 30-byte fields.
    block.replace(93, 4, QByteArray(4, '\0'));
    block[127] = '\xFF';
    r.info.read_tags(files.write("v10.mp3", test::body_bytes(200) + block));
    EXPECT_EQ(r.info.box(MediaInfo::Year), kGrey);
    EXPECT_EQ(r.info.box(MediaInfo::Genre), kGrey);
    EXPECT_EQ(r.info.box(MediaInfo::Track), kGrey);
}

// A file with a version 2 tag shows every box white, empty where no tag has the field, and the
// version 2 title wins over the version 1 title, on screen and in the character's line.
TEST(ReadTags, AVersion2TagWinsAndAbsentFieldsStayWhite) {
    test::InfoFiles files;
    Readers r;
    const QByteArray v2 = test::id3v2_tag(3, {{"TIT2", test::id3v2_utf16("新しい題")}});
    // The version 1 artist still fills the artist box with source id3v1, so the two tags are
    // merged field by field.
    r.info.read_tags(files.write("both.mp3", v2 + test::body_bytes(300) +
                                                 id3_block({.title = "Old", .artist = "Band"})));
    EXPECT_EQ(r.state.info.tag_title, "新しい題");
    EXPECT_EQ(r.shown(), (std::array<InfoBox, 4>{white("新しい題", "id3v2.3"), white("Band"),
                                                 white("", ""), white("", "")}));
    EXPECT_EQ(r.window.boxes[MediaInfo::Track], white("", ""));

    // Without a title in any tag, the title rule has none (the file's name is said instead).
    const QByteArray artist_only = test::id3v2_tag(4, {{"TPE1", test::id3v2_latin1("Solo")}});
    // The same Readers as above: this read replaces the earlier title box rather than keeping it.
    r.info.read_tags(files.write("artist.mp3", artist_only + test::body_bytes(300)));
    EXPECT_FALSE(r.state.info.tag_title);
    EXPECT_EQ(r.info.box(MediaInfo::Title), white("", ""));
    EXPECT_EQ(r.info.box(MediaInfo::Artist), white("Solo", "id3v2.4"));
}

TEST(Id3Read, NoBlockLeavesTheBoxesAndClearsTheMarker) {
    test::InfoFiles files;
    Readers r;
    // A tagged read first, so the loop can show that none of its reads disturbs those boxes.
    r.info.read_tags(
        files.write("tagged.mp3", test::body_bytes(10) + id3_block({.title = "Kept"})));
    ASSERT_EQ(r.info.box(MediaInfo::Title), white("Kept"));
    // A file exactly one block long, a missing file and an empty path; unlike the no tag row, none
    // of them turns the boxes grey, yet the caption follows each path.
    for (const QString& path : {files.write("short.mp3", id3_block({.title = "Short"})),
                                files.path("missing.mp3"), QString()}) {
        r.info.read_tags(path);
        EXPECT_FALSE(r.state.info.tag_title) << path.toStdString();
        EXPECT_EQ(r.info.box(MediaInfo::Title), white("Kept")) << path.toStdString();
        EXPECT_EQ(r.window.caption, MediaInfo::caption_for(path));
    }
}

TEST(MidiRead, TitleFromTheFirstTrackOnly) {
    test::InfoFiles files;
    // A 255-byte text, returned whole, so no shorter cap applies at this length.
    const QByteArray long_text(255, 'L');
    const struct {
        const char* name;
        QByteArray bytes;
        QString title; // "" for the file's name
        bool shown;
    } rows[] = {
        {"name.mid", midi_file({meta_event(3, "Track Name")}), "Track Name", true},
        {"text-first.mid", midi_file({meta_event(1, "Text") + meta_event(3, "Name")}), "Text",
         true},
        {"name-first.mid", midi_file({meta_event(3, "Name") + meta_event(1, "Text")}), "Name",
         true},
        {"sjis.mid", midi_file({meta_event(3, encode_cp932(u"春の歌"))}), "春の歌", true},
        {"second-track.mid", midi_file({QByteArray("\x00\x90\x3C\x40", 4), meta_event(3, "Later")}),
         "", false},
        {"long.mid", midi_file({meta_event(1, long_text)}), QString(long_text), true},
        {"empty-name.mid", midi_file({meta_event(3, "")}), "", false},
        {"no-events.mid", midi_file({QByteArray("\x00\x90\x3C\x40", 4)}), "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Readers r;
        // Preset so that a read falling back to the file's name can be seen to leave the window's
        // title box alone.
        r.window.boxes[MediaInfo::Title] = white("untouched");
        const QString path = files.write(row.name, row.bytes);
        EXPECT_EQ(midi_check(path), "MThd");
        const QString title = r.info.midi_read(path);
        // An empty expected title means the file's own name is returned.
        EXPECT_EQ(title, row.title.isEmpty() ? QString(row.name) : row.title);
        EXPECT_EQ(r.window.boxes[MediaInfo::Title],
                  row.shown ? white(title, "midi") : white("untouched"));
    }
}

TEST(MidiRead, OnlyFilesThatStartAsMidiCount) {
    test::InfoFiles files;
    // The first 14 bytes of a generated file: the MThd chunk's id, its length and its six data
    // bytes.
    const QByteArray header = midi_file({}).left(14);
    // Twenty bytes in all is rejected and 21 is accepted, so midi_check needs at least 21 bytes.
    EXPECT_EQ(midi_check(files.write("20.mid", header + QByteArray(6, '\0'))), "");
    EXPECT_EQ(midi_check(files.write("21.mid", header + QByteArray(7, '\0'))), "MThd");
    // midi_check only looks at the start; midi_read below still finds the header after a RIFF
    // prefix.
    EXPECT_EQ(midi_check(files.write("late.mid", "RIFF" + header + QByteArray(30, '\0'))), "");
    EXPECT_EQ(midi_check(files.path("missing.mid")), "");

    Readers r;
    EXPECT_EQ(r.info.midi_read(files.path("missing.mid")), "");
    // Unlike a MIDI file without a title, a file that is no MIDI at all gives an empty string, not
    // its name.
    EXPECT_EQ(r.info.midi_read(files.write("none.mid", QByteArray(40, 'x'))), "");
    // "MThd" further in is still found; the track then gives the title.
    EXPECT_EQ(r.info.midi_read(files.write("riff.rmi", "RIFF" + midi_file({meta_event(3, "R")}))),
              "R");
}

TEST(QubtoolTags, PrintsEachBoxWithItsTagAndTheMidiTitleOfAnUntaggedMidiFile) {
    test::InfoFiles files;
    const QString mp3 =
        files.write("a.mp3", test::id3v2_tag(4, {{"TIT2", test::id3v2_utf16("新しい題")}}) +
                                 test::body_bytes(200) +
                                 id3_block({.title = encode_cp932(u"夜の曲"),
                                            .artist = QByteArray("A\0B", 3),
                                            .comment = "c"}));
    // Each field prints as name=text (source), or name= when empty, after a marker line for the
    // version 1 block.
    const test::ToolRun tagged = test::run_qubtool({"tags", mp3});
    EXPECT_EQ(tagged.exit_code, 0);
    // The version 2.4 title wins over the CP932 version 1 title, the artist keeps its inner NUL,
    // and year and genre come from id3_block's defaults.
    EXPECT_EQ(tagged.lines, QStringList({"marker=TAG", "title=新しい題 (id3v2.4)",
                                         QString("artist=A") + QChar(0) + "B (id3v1)",
                                         "album=", "comment=c (id3v1)", "year=1999 (id3v1)",
                                         "genre=Other (id3v1)", "track="}));

    // No block at the end: no marker line.
    const QString mid =
        files.write("song.mid", midi_file({meta_event(3, "Melody")}) + test::body_bytes(200));
    // A MIDI file without tags prints empty fields and adds a midi_title line.
    EXPECT_EQ(test::run_qubtool({"tags", mid}).lines,
              QStringList({"title=", "artist=", "album=", "comment=", "year=", "genre=", "track=",
                           "midi_title=Melody"}));

    // A missing file prints nothing on standard output, exits with 1 and reports on the error
    // lines.
    const test::ToolRun missing = test::run_qubtool({"tags", files.path("none.mp3")});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_TRUE(missing.lines.isEmpty());
    EXPECT_FALSE(missing.errors.isEmpty());
}

} // namespace
} // namespace qub
