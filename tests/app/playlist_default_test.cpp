/*
 * Checks the default playlist file. Reading gives no value for a missing or empty file, and
 * otherwise gives every line as written, whatever its encoding or line ends. Saving writes entries
 * 0 to the last index with CRLF when that range holds two or more entries, and otherwise removes
 * the file. A failed write keeps the old file. Each test works in a Folder whose playlist path
 * starts out absent.
 */
#include "app/core/playlist_default.h"
#include "common/file_io.h"
#include "common/text_codec.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// dir must stay declared before path, because members are built in declaration order and path is
// computed from dir.
struct Folder {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("default.m3u"));
};

TEST(DefaultPlaylist, EveryLineIsAnEntryAsItStands) {
    Folder f;
    EXPECT_FALSE(qub::read_default_playlist(f.path).has_value()) << "missing";
    ASSERT_TRUE(qub::write_file_atomic(f.path, QByteArray()));
    EXPECT_FALSE(qub::read_default_playlist(f.path).has_value()) << "empty";

    // Leading blanks, an empty line and an #EXTM3U header all come back unchanged, and the CRLF
    // after the last line adds no empty entry.
    const QStringList lines = {QStringLiteral("/nowhere/曲 1.mp3"),
                               QStringLiteral("  relative.ogg"), QString(),
                               QStringLiteral("#EXTM3U")};
    ASSERT_TRUE(qub::write_file_atomic(
        f.path,
        qub::encode_cp932(QString(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")))));
    EXPECT_EQ(qub::read_default_playlist(f.path), lines);

    // Written by hand on Linux: UTF-8 and bare LF.
    ASSERT_TRUE(qub::write_file_atomic(f.path, QStringLiteral("/a/é.mp3\n/b/c.mp3\n").toUtf8()));
    EXPECT_EQ(qub::read_default_playlist(f.path),
              (QStringList{QStringLiteral("/a/é.mp3"), QStringLiteral("/b/c.mp3")}));
}

TEST(DefaultPlaylist, ExitWritesEntriesUpToTheLastIndexOnlyWithTwoOrMore) {
    const QStringList applied = {QStringLiteral("/m/一.mp3"), QStringLiteral("/m/ü.ogg"),
                                 QStringLiteral("/m/3.wav"), QStringLiteral("/m/left over.wav")};
    Folder f;
    ASSERT_TRUE(qub::save_default_playlist(f.path, applied, 2));
    // Last index 2 keeps entries 0, 1 and 2, so the fourth entry is dropped.
    EXPECT_EQ(qub::read_default_playlist(f.path), applied.mid(0, 3));

    ASSERT_TRUE(qub::save_default_playlist(
        f.path, {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")}, 1));
    // Every entry ends in CRLF, the last one included.
    EXPECT_EQ(qub::read_file_bytes(f.path).value(), QByteArray("/m/a.mp3\r\n/m/b.mp3\r\n"));

    for (const int last_index : {0, -1}) {
        ASSERT_TRUE(qub::save_default_playlist(f.path, applied, 2));
        EXPECT_TRUE(qub::save_default_playlist(f.path, applied.mid(0, 1), last_index));
        EXPECT_FALSE(QFile::exists(f.path)) << "one entry or none deletes the file";
    }
    EXPECT_TRUE(qub::save_default_playlist(f.path, {}, -1)) << "nothing to delete is no failure";
}

TEST(DefaultPlaylist, AFailedWriteLeavesThePreviousFileWhole) {
    Folder f;
    const QStringList previous = {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")};
    ASSERT_TRUE(qub::save_default_playlist(f.path, previous, 1));
    QStringList longer;
    for (int i = 0; i < 100; ++i)
        longer.append(QStringLiteral("/music/track %1.mp3").arg(i));
    {
        // Writes past 64 bytes fail only inside this scope, so the read that follows works.
        const qub::test::FileSizeLimit disk_full(64);
        EXPECT_FALSE(qub::save_default_playlist(f.path, longer, 99));
    }
    EXPECT_EQ(qub::read_default_playlist(f.path), previous);
    // No temporary file is left beside the playlist.
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"default.m3u"});
}

} // namespace
