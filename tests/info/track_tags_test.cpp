#include "common/file_io.h"
#include "common/text_codec.h"
#include "info/track_tags.h"
#include "tests/info/fixtures.h"
#include "tests/support/tag_bytes.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace qub {
namespace {

using test::id3v2_latin1;
using test::id3v2_tag;
using test::id3v2_utf16;
using test::Id3v2Frame;

// Tagged files of every kind, made once for the suite by make_tagged.py.
struct TaggedFiles {
    QTemporaryDir dir;
    QString problem;

    TaggedFiles() {
        QProcess python;
        python.setProcessChannelMode(QProcess::MergedChannels);
        // The system's interpreter, for which python3-mutagen is installed (another python3
        // earlier on PATH may lack it).
        python.start(
            "/usr/bin/python3",
            {qEnvironmentVariable("QUB_SOURCE_DIR") + "/tests/info/make_tagged.py", dir.path()});
        if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit ||
            python.exitCode() != 0)
            problem = "make_tagged.py failed: " + QString::fromUtf8(python.readAll());
    }
    QString path(const QString& name) const { return dir.filePath(name); }
};

const TaggedFiles& tagged_files() {
    static const TaggedFiles files;
    return files;
}

// Each field as "text (source)", "" when no tag has it.
QStringList shown(const TrackTags& tags) {
    QStringList out;
    for (const TagValue& value : tags.fields)
        out.append(value.text.isEmpty() ? QString() : value.text + " (" + value.source + ")");
    return out;
}

// The fields of one tag, in the order title, artist, album, comment, year, genre, track.
QStringList from(const QString& source, QStringList texts) {
    texts.resize(kTagFieldCount);
    for (QString& text : texts) {
        if (!text.isEmpty())
            text += " (" + source + ")";
    }
    return texts;
}

TEST(TrackTags, EveryKindOfTagGivesItsFields) {
    const TaggedFiles& files = tagged_files();
    ASSERT_TRUE(files.problem.isEmpty()) << files.problem.toStdString();
    const QByteArray front = read_file_bytes(files.path("front.png")).value_or(QByteArray());
    ASSERT_FALSE(front.isEmpty());
    const struct {
        const char* name;
        QStringList fields;
        bool front_cover = false;
    } rows[] = {
        {"v23_utf16.mp3",
         from("id3v2.3", {"夜の曲", "歌手", "アルバム", "コメント", "2004", "Rock", "3"}), true},
        {"v24_utf8.mp3", from("id3v2.4", {"Café ☕", "Sigur Rós", "", "", "2011", "J-Pop", "7"})},
        // Frames marked Latin-1: CP932 and UTF-8 are recognised, real Latin-1 stays.
        {"v23_cp932.mp3", from("id3v2.3", {"夜の曲", "ソング", "Love 東京 2", "ｱﾆﾒの歌"})},
        {"v23_utf8_latin1.mp3", from("id3v2.3", {"夜の曲"})},
        {"v23_latin1.mp3", from("id3v2.3", {"Café", "Motörhead", "Canção", "Größe"})},
        {"both.mp3",
         {"New title (id3v2.4)", "Old artist (id3v1.1)", "", "", "1999 (id3v1.1)", "Rock (id3v1.1)",
          "5 (id3v1.1)"}},
        // A UTF-8 version 1 tag whose artist lost half a character to the field's width.
        {"v1_utf8.mp3", from("id3v1", {"夜の曲", "aあいうえおかきくけ"})},
        {"v1_latin1.mp3", from("id3v1", {"Café", "Beyoncé", "", "", "", "Jazz"})},
        {"ape.mp3", from("ape", {"Ape title", "Ape artist", "Ape album", "", "2001", "Jazz", "2"})},
        {"vorbis.ogg", from("vorbis", {"Ogg の歌", "Ogg artist", "Ogg album", "Ogg comment", "2019",
                                       "Rock", "4"})},
        {"tags.flac", from("vorbis", {"FLAC title", "FLAC artist"}), true},
        {"tags.wma",
         from("asf", {"WMA の題", "WMA artist", "WMA album", "WMA comment", "2008", "Pop", "6"})},
        {"id3.wav", from("id3v2.3", {"WAV の題"})},
        {"info.wav", from("riff-info", {"夜の曲", "Info artist", "Info album", "Info comment",
                                        "2001", "Jazz", "9"})},
        {"info.avi", from("riff-info", {"Movie title", "監督"})},
        {"id3.aiff", from("id3v2.4", {"AIFF の題"})},
        {"text.aiff", from("aiff", {"Aiff name", "Aiff author", "", "メモ"})},
        {"tags.m4a",
         from("mp4", {"MP4 の題", "MP4 artist", "MP4 album", "MP4 comment", "2015", "Anime", "3"}),
         true},
        {"udta.mov", from("quicktime", {"映画", "Movie artist", "", "", "1998"})},
        {"untagged.mp3", from("", {})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TrackTags tags = read_track_tags(files.path(row.name));
        EXPECT_EQ(shown(tags), row.fields);
        EXPECT_EQ(tags.picture == front, row.front_cover);
    }
}

// ID3 version 2 tags made byte by byte: version 2.2, and damage that must cost only the
// fields it touches.
TEST(TrackTags, Id3v2ByTheByteAndDamaged) {
    test::InfoFiles files;
    const QByteArray audio = QByteArray("\xFF\xFB\x90\x64", 4) + test::body_bytes(400);
    const Id3v2Frame title{"TIT2", id3v2_latin1("Kept title")};
    const QByteArray v1 = test::id3_block({.artist = "v1 artist"});
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList fields;
    } rows[] = {
        {"version 2.2",
         id3v2_tag(2,
                   {{"TT2", id3v2_latin1(encode_cp932(u"夜の曲"))}, {"TP1", id3v2_utf16("歌手")}}) +
             audio,
         from("id3v2.2", {"夜の曲", "歌手"})},
        // A frame that claims more than the tag holds; the file then ends inside the tag.
        {"truncated frame", id3v2_tag(3, {title, {"TPE1", id3v2_latin1("Lost"), 100}}).chopped(2),
         from("id3v2.3", {"Kept title"})},
        {"absurd frame size, version 2.3",
         id3v2_tag(3, {title, {"TPE1", id3v2_latin1("Lost"), 0x7FFFFFFF}}) + audio + v1,
         {"Kept title (id3v2.3)", "v1 artist (id3v1)", "", "", "1999 (id3v1)", "Other (id3v1)",
          ""}},
        {"absurd frame size, version 2.4",
         id3v2_tag(4, {title, {"TPE1", id3v2_latin1("Lost"), 0x0FFFFFFF}}) + audio,
         from("id3v2.4", {"Kept title"})},
        {"tag size beyond the file", id3v2_tag(3, {title}).left(6) + "\x7F\x7F\x7F\x7F" + audio,
         from("", {})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shown(read_track_tags(files.write("damaged.mp3", row.bytes))), row.fields);
    }
}

} // namespace
} // namespace qub
