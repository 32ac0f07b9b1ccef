/*
 * Tests UnZip and unzip_command_line inside a temporary folder. Each test builds a ZIP with
 * write_zip, runs UnZip on a command line made from the archive and destination paths, and then
 * checks the result code together with the exact tree of names in the destination and beside it.
 * The helpers read, write and tree compare contents; tree lists links as entries without entering
 * them. The cases cover name encodings under two locales, links and paths that lead out, damaged
 * or missing archives, file and folder collisions, a size limit and malformed command lines.
 */
#include "system/archive.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/system_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

namespace qub {
namespace {

using test::incompressible;
using test::write_zip;
using test::ZipItem;
using Type = ZipItem::Type;

// A file that is missing or cannot be read gives "<missing>", so a comparison fails with a visible
// value instead of matching an empty expectation.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes) {
    // Makes the parent folders first, so tests can write deep paths into a destination that does
    // not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // An ASSERT in a void helper only returns from this helper, and the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file, folder and link under folder, relative to it, in name order.
QStringList tree(const QString& folder) {
    QStringList names;
    // Hidden and System are included so that dot files and special entries also show in the
    // comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    // Sorting keeps the list independent of the order the iterator visits entries in.
    names.sort();
    return names;
}

// A scratch area: archives go to "my archives", extraction to "out dir/…", and "outside" is a
// neighbour of the destination that no extraction may touch.
class ArchiveTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return root_.filePath(name); }
    // The default name has a blank in it, so every extraction works with a path that needs
    // quoting.
    QString archive(const QString& name = QStringLiteral("pack 1.zip")) const {
        return path(QStringLiteral("my archives/") + name);
    }
    // SetUp does not create this folder or its parent "out dir", so extraction has to make them,
    // and a failed extraction can be checked for leaving them absent.
    QString destination() const { return path(QStringLiteral("out dir/new")); }

    int unzip(const QString& archive_path, const QString& destination_path) {
        // output_ collects UnZip's messages; tests print it when a result is unexpected.
        return UnZip(unzip_command_line(archive_path, destination_path), output_);
    }
    int unzip(const std::vector<ZipItem>& items) {
        // Each call overwrites the default archive, so a loop can reuse it case after case.
        write_zip(archive(), items);
        return unzip(archive(), destination());
    }

    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        // An empty name gives the "my archives/" folder itself.
        QDir().mkpath(archive(QString()));
        QDir().mkpath(path(QStringLiteral("outside")));
    }

    QTemporaryDir root_;
    QString output_;
};

// The process locale must not matter: libarchive converts names through it.
class ArchiveLocaleTest : public ArchiveTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // Copies the current locale name into a std::string, because the pointer setlocale returns
        // may be overwritten by the next call.
        saved_ = std::setlocale(LC_ALL, nullptr);
        // Fails the test when the requested locale is not available on the system.
        ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr);
    }
    // Restores the saved locale so that later tests in the same binary run under the original one.
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_P(ArchiveLocaleTest, EntriesKeepTheirFoldersAndNamesInANewDestination) {
    const std::vector<ZipItem> items = {
        {QStringLiteral("top.txt"), "top"},
        {QStringLiteral("a/b/c/deep.txt"), "deep"},
        {QStringLiteral("folder with blanks/file name.txt"), "blanks"},
        {QStringLiteral("empty dir/"), {}, Type::Folder},
        {QStringLiteral("ユニ/コード.txt"), "utf8"},
        {QStringLiteral("win\\sub\\x.txt"), "windows"},
        {QStringLiteral("a:b.txt"), "colon"},
    };
    // The backslashes become folders, the colon stays part of a name, and the empty folder is
    // made.
    ASSERT_EQ(unzip(items), kUnzipOk) << output_.toStdString();
    // Shift_JIS without the UTF-8 flag; 表, ソ and 能 end in the byte 0x5C ("\").
    write_zip(archive(QStringLiteral("sjis.zip")), {{QStringLiteral("表示/ソフト能.txt"), "sjis"}},
              test::NameBytes::Cp932);
    // Extracts into the destination that already holds the first archive's files, so the expected
    // tree is the union of both archives.
    ASSERT_EQ(unzip(archive(QStringLiteral("sjis.zip")), destination()), kUnzipOk)
        << output_.toStdString();

    const QStringList expected = {
        QStringLiteral("a"),
        QStringLiteral("a/b"),
        QStringLiteral("a/b/c"),
        QStringLiteral("a/b/c/deep.txt"),
        QStringLiteral("a:b.txt"),
        QStringLiteral("empty dir"),
        QStringLiteral("folder with blanks"),
        QStringLiteral("folder with blanks/file name.txt"),
        QStringLiteral("top.txt"),
        QStringLiteral("win"),
        QStringLiteral("win/sub"),
        QStringLiteral("win/sub/x.txt"),
        QStringLiteral("ユニ"),
        QStringLiteral("ユニ/コード.txt"),
        QStringLiteral("表示"),
        QStringLiteral("表示/ソフト能.txt"),
    };
    EXPECT_EQ(tree(destination()), expected);
    EXPECT_EQ(read(destination() + u"/表示/ソフト能.txt"), "sjis");
    EXPECT_EQ(read(destination() + u"/ユニ/コード.txt"), "utf8");
    EXPECT_EQ(read(destination() + u"/folder with blanks/file name.txt"), "blanks");
    EXPECT_EQ(read(destination() + u"/win/sub/x.txt"), "windows");
}

// Runs the test once under a UTF-8 locale and once under the plain "C" locale.
INSTANTIATE_TEST_SUITE_P(Locales, ArchiveLocaleTest, ::testing::Values("C.UTF-8", "C"));

TEST_F(ArchiveTest, ExistingFilesAndLinksAreReplacedNotWrittenThrough) {
    write(destination() + u"/a.txt", "old");
    write(destination() + u"/kept.txt", "kept");
    write(destination() + u"/inside.txt", "inside");
    // link.txt is a relative link to inside.txt, so writing through the link instead of replacing
    // it would change inside.txt.
    ASSERT_TRUE(QFile::link(QStringLiteral("inside.txt"), destination() + u"/link.txt"));

    ASSERT_EQ(unzip({{QStringLiteral("a.txt"), "new"}, {QStringLiteral("link.txt"), "plain"}}),
              kUnzipOk);
    EXPECT_EQ(read(destination() + u"/a.txt"), "new");
    EXPECT_EQ(read(destination() + u"/kept.txt"), "kept");
    EXPECT_FALSE(QFileInfo(destination() + u"/link.txt").isSymLink());
    EXPECT_EQ(read(destination() + u"/link.txt"), "plain");
    EXPECT_EQ(read(destination() + u"/inside.txt"), "inside");
}

TEST_F(ArchiveTest, LinksThatStayInsideAreMade) {
    // "deeper/up" resolves to destination/sub/file.txt, so it stays inside and must be created as
    // a link.
    ASSERT_EQ(unzip({{QStringLiteral("sub/file.txt"), "data"},
                     {QStringLiteral("deeper/up"), "../sub/file.txt", Type::Link}}),
              kUnzipOk)
        << output_.toStdString();
    const QFileInfo link(destination() + u"/deeper/up");
    EXPECT_TRUE(link.isSymLink());
    // symLinkTarget gives an absolute path, so the expected side is also made absolute and
    // resolved.
    EXPECT_EQ(link.symLinkTarget(),
              QFileInfo(destination() + u"/sub/file.txt").canonicalFilePath());
    EXPECT_EQ(read(link.filePath()), "data");
}

// Each archive starts with a harmless entry; the bad entry fails the whole extraction before
// anything is written, the harmless one included.
TEST_F(ArchiveTest, AnEntryLeadingOutFailsBeforeAnythingIsWritten) {
    // Each case pairs a label for SCOPED_TRACE with a single entry or link that points outside the
    // destination.
    const QString outside = path(QStringLiteral("outside"));
    const struct {
        const char* what;
        ZipItem bad;
    } cases[] = {
        {"parent folder", {QStringLiteral("../escape.txt"), "x"}},
        {"parent after a folder", {QStringLiteral("sub/../../escape.txt"), "x"}},
        {"parent in Windows form", {QStringLiteral("sub\\..\\..\\escape.txt"), "x"}},
        {"absolute", {outside + u"/absolute.txt", "x"}},
        {"drive letter", {QStringLiteral("C:/escape.txt"), "x"}},
        {"link to the parent", {QStringLiteral("lnk"), "../outside", Type::Link}},
        {"link from a sub-folder", {QStringLiteral("sub/lnk"), "../../outside", Type::Link}},
        {"link to an absolute path", {QStringLiteral("lnk"), outside.toUtf8(), Type::Link}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the destination between cases, so that output from one case cannot hide another.
        QDir(destination()).removeRecursively();
        // first.txt comes before the bad entry, so an empty tree shows every entry was checked
        // before any write.
        EXPECT_EQ(unzip({{QStringLiteral("first.txt"), "first"}, c.bad}), kUnzipOutside);
        EXPECT_EQ(tree(destination()), QStringList());
        EXPECT_EQ(tree(outside), QStringList());
        EXPECT_EQ(tree(path(QStringLiteral("out dir"))), QStringList());
        // Only the archive folder, the archive and the empty "outside" may remain; even "out dir"
        // must not be created.
        EXPECT_EQ(tree(root_.path()), (QStringList{QStringLiteral("my archives"),
                                                   QStringLiteral("my archives/pack 1.zip"),
                                                   QStringLiteral("outside")}));
    }
}

TEST_F(ArchiveTest, NothingIsWrittenThroughALinkLeadingOut) {
    QDir().mkpath(destination());
    // "out" is an existing link to "outside" inside the destination.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), destination() + u"/out"));
    // A file under the link would land in "outside".
    EXPECT_EQ(unzip({{QStringLiteral("out/x.txt"), "x"}}), kUnzipOutside);
    // A file of the link's name must not be written through it either.
    EXPECT_EQ(unzip({{QStringLiteral("out"), "plain"}}), kUnzipOutside);
    EXPECT_EQ(tree(path(QStringLiteral("outside"))), QStringList());
}

// Each link alone stays inside; together "a" leads to the destination's parent.
TEST_F(ArchiveTest, LinksThatLeadOutTogetherFailAndAreRemoved) {
    // "x" points to ".", the destination itself, so "a" as "x/.." resolves to "out dir", the
    // destination's parent.
    EXPECT_EQ(
        unzip({{QStringLiteral("a"), "x/..", Type::Link}, {QStringLiteral("x"), ".", Type::Link}}),
        kUnzipOutside);
    // After the failure, the link that was already made is gone.
    EXPECT_FALSE(QFileInfo(destination() + u"/a").isSymLink());
    EXPECT_EQ(tree(path(QStringLiteral("outside"))), QStringList());
}

// A damaged, cut or missing archive fails. A file whose new content cannot be read or written
// whole keeps its old content; nothing lands outside the destination.
TEST_F(ArchiveTest, BadArchivesFailAndKeepTheOldFile) {
    // 100000 bytes that do not compress keep the archive large, so the bytes flipped at offset
    // 50000 fall inside keep.txt's data and not in first.txt's.
    const QByteArray big = incompressible(100000);
    write_zip(archive(QStringLiteral("good.zip")),
              {{QStringLiteral("first.txt"), "first"}, {QStringLiteral("keep.txt"), big}});
    const QByteArray good = read(archive(QStringLiteral("good.zip")));
    QByteArray damaged = good;
    // Inverts 16 bytes in the middle of the archive.
    for (int i = 50000; i < 50016; ++i)
        damaged[i] = static_cast<char>(~damaged[i]);

    // A cut is found while the headers are read, before anything is written, even when every
    // entry before the cut is whole; damage inside an entry only when its data is, so the
    // entries before it stay written.
    write_zip(archive(QStringLiteral("none.zip")), {});
    // The only entry, "./", names the destination itself, and UnZip answers with kUnzipNothing.
    write_zip(archive(QStringLiteral("dot.zip")), {{QStringLiteral("./"), {}, Type::Folder}});
    const struct {
        const char* what;
        QByteArray bytes; // null: no archive file at all
        bool first_written;
        // Every case expects kUnzipUnreadable unless it sets its own result.
        int result = kUnzipUnreadable;
    } cases[] = {
        {"damaged data", damaged, true},
        {"cut short", good.left(good.size() * 6 / 10), false},
        {"cut before the central directory", test::cut_before_central_directory(good), false},
        {"not an archive", QByteArray("just some text, not a ZIP archive\n"), false},
        {"empty file", QByteArray(""), false},
        {"missing", QByteArray(), false},
        {"no entries", read(archive(QStringLiteral("none.zip"))), false},
        {"only the destination itself", read(archive(QStringLiteral("dot.zip"))), false,
         kUnzipNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(archive());
        // A null array means no archive file; the empty-file case uses a non-null empty array and
        // so writes a file of zero bytes.
        if (!c.bytes.isNull())
            write(archive(), c.bytes);
        // keep.txt holds "old" before each run, so a partly written new content would show.
        write(destination() + u"/keep.txt", "old");
        EXPECT_EQ(unzip(archive(), destination()), c.result);
        EXPECT_EQ(read(destination() + u"/keep.txt"), "old");
        QStringList written{QStringLiteral("keep.txt")};
        // Only damaged data leaves first.txt written; the other failures are found before any
        // write.
        if (c.first_written)
            written.prepend(QStringLiteral("first.txt"));
        EXPECT_EQ(tree(destination()), written);
        EXPECT_EQ(tree(path(QStringLiteral("outside"))), QStringList());
        // Removes the destination so that the next case starts without first.txt.
        QDir(destination()).removeRecursively();
    }
}

// Archivers may list a folder more than once, and a folder may already exist; only a file and
// a folder of the same name collide.
TEST_F(ArchiveTest, FoldersMayRepeatOrExistButNotCollideWithFiles) {
    const ZipItem folder{QStringLiteral("a/b/"), {}, Type::Folder};
    const ZipItem file{QStringLiteral("a/b/f.txt"), "f"};
    const struct {
        const char* what;
        // existing_folder makes a folder at that path, and existing_file writes "old" there.
        const char* existing_folder; // made in the destination before
        const char* existing_file;
        std::vector<ZipItem> items;
        int result;
    } cases[] = {
        {"folder listed twice", nullptr, nullptr, {folder, folder, file, folder}, kUnzipOk},
        {"folder that exists", "a/b", nullptr, {folder, file}, kUnzipOk},
        {"file over a folder", "a/b/f.txt", nullptr, {folder, file}, kUnzipWriteFailed},
        {"folder over a file", nullptr, "a/b", {folder, file}, kUnzipWriteFailed},
        {"file, then a folder of its name",
         nullptr,
         nullptr,
         {{QStringLiteral("a/b"), "x"}, folder},
         kUnzipWriteFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(destination()).removeRecursively();
        if (c.existing_folder)
            QDir().mkpath(destination() + u'/' + QLatin1StringView(c.existing_folder));
        if (c.existing_file)
            write(destination() + u'/' + QLatin1StringView(c.existing_file), "old");
        EXPECT_EQ(unzip(c.items), c.result) << output_.toStdString();
        // The file's content is checked only when extraction succeeds.
        if (c.result == kUnzipOk) {
            EXPECT_EQ(read(destination() + u"/a/b/f.txt"), "f");
        }
        if (c.existing_file) {
            // A file that stood where a folder was wanted keeps its old content.
            EXPECT_EQ(read(destination() + u'/' + QLatin1StringView(c.existing_file)), "old");
        }
    }
}

TEST_F(ArchiveTest, AFullDiskFailsAndKeepsTheOldFile) {
    write_zip(archive(), {{QStringLiteral("keep.txt"), incompressible(100000)}});
    write(destination() + u"/keep.txt", "old");
    {
        // The limit is in force only inside this block, while the 100000-byte entry is extracted,
        // and ends before the checks below.
        const test::FileSizeLimit limit(50000);
        EXPECT_EQ(unzip(archive(), destination()), kUnzipWriteFailed);
    }
    EXPECT_EQ(read(destination() + u"/keep.txt"), "old");
    // No partial or temporary file is left beside keep.txt.
    EXPECT_EQ(tree(destination()), QStringList{QStringLiteral("keep.txt")});
}

TEST_F(ArchiveTest, CommandLineQuotesBothPathsAndNoNameCanSplitIt) {
    // Each path is put in double quotes after -x, so the blank in "my pics.zip" does not split the
    // line.
    EXPECT_EQ(unzip_command_line(QStringLiteral("/dl/my pics.zip"), QStringLiteral("/dl/pics/")),
              QStringLiteral("-x \"/dl/my pics.zip\" \"/dl/pics/\""));

    // A name that would read as the end of the archive path and a second argument.
    const QString tricky = archive(QStringLiteral("a\" \"elsewhere\\ b.zip"));
    write_zip(tricky, {{QStringLiteral("x.txt"), "x"}});
    // The quote, blank and backslash in the name still give a single archive path.
    EXPECT_EQ(unzip(tricky, destination()), kUnzipOk);
    EXPECT_EQ(read(destination() + u"/x.txt"), "x");
    EXPECT_EQ(tree(path(QStringLiteral("outside"))), QStringList());

    write_zip(archive(), {{QStringLiteral("x.txt"), "x"}});
    const QString good = QStringLiteral("\"") + archive() + QStringLiteral("\"");
    // Each line is malformed: empty, a bare option, no destination, the wrong option, an extra
    // word, an unclosed quote, or an empty destination.
    const QStringList lines = {
        QString(),
        QStringLiteral("-x"),
        u"-x " + good,
        u"-d " + good + u" \"/tmp/d\"",
        u"-x " + good + u" \"/tmp/d\" more",
        u"-x " + good + u" \"/tmp/d",
        u"-x " + good + u" \"\"",
    };
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        // Each malformed line gives kUnzipBadCommand, which the loop checks one line at a time.
        EXPECT_EQ(UnZip(line, output_), kUnzipBadCommand);
    }
}

} // namespace
} // namespace qub
