/*
 * Tests the playlist file reader and writer against a temporary tree of real files. Case lines are
 * made into list bytes in CP932, in UTF-8 or as WPL markup. They are read through
 * read_playlist_bytes with a context naming the list folder, a current folder and a read mode, and
 * the returned format, end state and entries are compared with absolute paths. The "%R" marker is
 * replaced by the tree root through FileTree::expand in both the input lines and the expected
 * entries. Other tests cover the WPL UTF-8 test and decoder byte by byte, the writer's output and
 * round trip, a failed write, and random input whose accepted entries must all exist under the
 * tree.
 */
#include "common/text_codec.h"
#include "common/text_util.h"
#include "playlist/playlist_file.h"
#include "tests/playlist/fixture.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <gtest/gtest.h>
#include <random>
#include <span>

namespace {

using qub::ListFormat;
using qub::ListReadEnd;
using qub::ListReadMode;
using qub::test::FileSizeLimit;

// The encoding most M3U and ASX cases use: lines joined with CRLF, then encoded as CP932.
QByteArray cp932_lines(const QStringList& lines) {
    return qub::encode_cp932(qub::join_crlf(lines));
}

// The same joining without a byte order mark; the case that needs a mark prepends it itself.
QByteArray utf8_lines(const QStringList& lines) {
    return qub::join_crlf(lines).toUtf8();
}

// The first line is the declaration that selects the WPL format. Each source is inserted as given,
// so references such as &amp; in a case reach the reader undecoded, and a source containing a
// quote would end the value early.
QByteArray wpl(const QStringList& media) {
    QStringList lines = {"<?wpl version=\"1.0\"?>", "<smil><body><seq>"};
    for (const QString& src : media)
        lines.append("<media src=\"" + src + "\" tid=\"{00000000-0000}\"/>");
    lines.append("</seq></body></smil>");
    return utf8_lines(lines);
}

// Expected entries are in the reader's output order; an empty list means every line was refused.
struct Case {
    const char* what;
    QStringList lines;
    QStringList expected; // "%R" stands for the tree's root
};

// A list folder with real media files beside it, one folder up, and in a "current folder".
class PlaylistRead : public ::testing::Test {
protected:
    PlaylistRead() {
        // The names with ?, &, ' and a space, and the one containing a literal "&lt;", exist so
        // that the screening and reference-decoding rules are shown by which entries are found.
        tree.touch({"lists/a.mp3", "lists/sub/b.mp3", "lists/song.wma", "lists/q?.mp3",
                    "lists/R&B.mp3", "lists/x&lt;y.mp3", "lists/a'b.mp3", "lists/曲.mp3",
                    "lists/表.mp3", "lists/曲名.mp3", "lists/sp ace.mp3", "other/c.mp3",
                    "cwd/d.mp3"});
        // A folder with a media-like name, so a test can show that the existence check wants a
        // file.
        tree.make_folder("lists/folder.mp3");
    }

    // The current folder is the only place d.mp3 exists, so any entry found there shows the
    // fallback to the current folder.
    qub::ListContext context(ListReadMode mode = ListReadMode::Load) const {
        return {
            .list_folder = tree.path("lists/"), .current_folder = tree.path("cwd"), .mode = mode};
    }

    // Reads from memory, so the folders come only from the context and no list file is written.
    qub::ListReadResult read(const QByteArray& bytes,
                             ListReadMode mode = ListReadMode::Load) const {
        return qub::read_playlist_bytes(bytes, context(mode));
    }

    // Each case's lines made into a list file of the format, read to its end.
    void expect_cases(std::span<const Case> cases, ListFormat format,
                      QByteArray (*bytes_of)(const QStringList&)) const {
        // Each case is expanded, encoded and read, and must be detected as the given format and
        // read through to Finished.
        for (const Case& c : cases) {
            const auto result = read(bytes_of(tree.expand(c.lines)));
            EXPECT_EQ(result.format, format) << c.what;
            EXPECT_EQ(result.end, ListReadEnd::Finished) << c.what;
            EXPECT_EQ(result.entries, tree.expand(c.expected)) << c.what;
        }
    }

    // The root of the tree written as a path from the drive root: "\tmp\xyz".
    QString root_from_drive() const { return QString(tree.root()).replace(u'/', u'\\'); }

    qub::test::FileTree tree;
};

// The rows show the M3U rules. Spaces are trimmed but tabs are not, and a backslash separates
// folders. A relative line is tried beside the list, then in the current folder. A relative line
// containing ? or any of ; : * < > | " is skipped, while an absolute line is not screened for ?.
// URLs, drive paths, folders, missing files and blank lines give nothing, and # lines are passed
// over. Order and duplicates are kept.
TEST_F(PlaylistRead, M3uLinesResolveTrimAndSkip) {
    const Case cases[] = {
        {"extended header and info lines",
         {"#EXTM3U", "#EXTINF:123,Artist - Title", "a.mp3"},
         {"%R/lists/a.mp3"}},
        {"spaces trimmed, backslash separates", {"   sub\\b.mp3  "}, {"%R/lists/sub/b.mp3"}},
        {"a tab is not trimmed", {"\tsub\\b.mp3"}, {}},
        {"climbing out of the list folder", {"..\\other\\c.mp3"}, {"%R/other/c.mp3"}},
        {"leading backslash found beside the list first", {"\\sub\\b.mp3"}, {"%R/lists/sub/b.mp3"}},
        {"not beside the list: the current folder", {"d.mp3"}, {"%R/cwd/d.mp3"}},
        {"absolute line with ? is not screened", {"%R/lists/q?.mp3"}, {"%R/lists/q?.mp3"}},
        {"relative line with ? is skipped", {"q?.mp3"}, {}},
        {"every skip character",
         {"a.mp3;", "a.mp3:", "a.mp3*", "<a.mp3", "a.mp3>", "a.mp3|", "\"a.mp3\""},
         {}},
        {"URL and forward-slash drive path", {"file:///%R/lists/a.mp3", "C:/a.mp3"}, {}},
        {"drive path fails the existence test", {"C:\\Music\\a.mp3"}, {}},
        {"folder, missing file and blank line", {"folder.mp3", "missing.mp3", "", "sub"}, {}},
        {"file order kept, duplicates kept",
         {"sp ace.mp3", "a.mp3", "#EXTINF:1,x", "a.mp3", "#EXTINF:2,y"},
         {"%R/lists/sp ace.mp3", "%R/lists/a.mp3", "%R/lists/a.mp3"}},
        {"Shift_JIS names, one with 0x5C as a trail byte",
         {"曲.mp3", "表.mp3"},
         {"%R/lists/曲.mp3", "%R/lists/表.mp3"}},
    };
    expect_cases(cases, ListFormat::M3u, cp932_lines);
}

TEST_F(PlaylistRead, M3uLineFromTheDriveRoot) {
    // "\tmp\xyz\other\c.mp3" is not beside the list, so it names a path from the root.
    const auto result = read(cp932_lines({root_from_drive() + "\\other\\c.mp3"}));
    // root_from_drive only turns the root's separators into backslashes, so this line and the
    // expected entry name the same absolute file.
    EXPECT_EQ(result.entries, tree.expand({"%R/other/c.mp3"}));
}

// UTF-8 with and without a byte order mark, and CP932 split by bare LF or bare CR, all give the
// same two entries, so neither the encoding nor the kind of line end changes the result.
TEST_F(PlaylistRead, M3uEncodingsAndLineEnds) {
    const QStringList expected = tree.expand({"%R/lists/曲名.mp3", "%R/lists/a.mp3"});
    EXPECT_EQ(read(utf8_lines({"曲名.mp3", "a.mp3"})).entries, expected);
    EXPECT_EQ(read("\xEF\xBB\xBF" + utf8_lines({"曲名.mp3", "a.mp3"})).entries, expected);
    EXPECT_EQ(read(qub::encode_cp932(u"曲名.mp3\na.mp3")).entries, expected);
    EXPECT_EQ(read(qub::encode_cp932(u"曲名.mp3\ra.mp3")).entries, expected);
}

// Only zero bytes count as an empty file; a lone CRLF is a finished read that accepted nothing.
TEST_F(PlaylistRead, EmptyFileAndNothingAccepted) {
    EXPECT_EQ(read({}).end, ListReadEnd::EmptyFile);
    const auto blank = read("\r\n");
    EXPECT_EQ(blank.end, ListReadEnd::Finished);
    EXPECT_TRUE(blank.entries.isEmpty());
}

// The href is found with spaces around the =. Without them the first characters of the value are
// lost, and the remaining "\a.mp3" resolves beside the list, as a leading backslash does in M3U.
// Only the first reference on a line counts, the tag and attribute are case-sensitive, &amp; stays
// undecoded, and text around the quoted value is ignored.
TEST_F(PlaylistRead, AsxReferences) {
    const QString head = "<Asx Version = \"3.0\" >";
    const Case cases[] = {
        {"spaces around =",
         {head, "<Entry><Ref href = \"song.wma\"/></Entry>"},
         {"%R/lists/song.wma"}},
        {"no spaces: the drive letter and colon are lost",
         {head, "<Ref href=\"C:\\a.mp3\"/>"},
         {"%R/lists/a.mp3"}},
        {"absolute entry", {head, "<Ref href = \"%R/other/c.mp3\"/>"}, {"%R/other/c.mp3"}},
        {"relative entry with a backslash",
         {head, "<Ref href = \"sub\\b.mp3\"/>"},
         {"%R/lists/sub/b.mp3"}},
        {"only the first reference of a line",
         {head, "<Ref href = \"a.mp3\"/><Ref href = \"song.wma\"/>"},
         {"%R/lists/a.mp3"}},
        {"case matters", {head, "<ref href = \"a.mp3\"/>", "<REF HREF = \"a.mp3\"/>"}, {}},
        {"no character references decoded", {head, "<Ref href = \"R&amp;B.mp3\"/>"}, {}},
        {"drive path and missing file",
         {head, "<Ref href = \"C:\\a.mp3\"/>", "<Ref href = \"none.mp3\"/>"},
         {}},
        {"lines are not trimmed",
         {head, "   <Ref href = \"sp ace.mp3\" />   "},
         {"%R/lists/sp ace.mp3"}},
    };
    expect_cases(cases, ListFormat::Asx, cp932_lines);
}

// A reference whose quote never closes stops the read. Entries before it are kept, and later lines
// are not read, although the file named there exists.
TEST_F(PlaylistRead, AsxStopsAtAnUnclosedReference) {
    const auto result = read(cp932_lines({"<Asx Version=\"3.0\">", "<Ref href = \"a.mp3\"/>",
                                          "<Ref href = \"song.wma", "<Ref href = \"曲.mp3\"/>"}));
    EXPECT_EQ(result.end, ListReadEnd::Stopped);
    EXPECT_EQ(result.entries, tree.expand({"%R/lists/a.mp3"}));
    // Too short to hold the entry at all.
    EXPECT_EQ(read(cp932_lines({"Asx Version", "Ref href"})).end, ListReadEnd::Stopped);
}

// Only the first line decides the format, and the markers are case-sensitive: upper case falls
// back to M3U. A first line holding both markers is read as ASX, so the ASX check wins, and the
// final check shows that a marker on the second line changes nothing.
TEST_F(PlaylistRead, FormatComesFromTheFirstLineOnly) {
    const std::pair<const char*, ListFormat> cases[] = {
        {"<Asx Version=\"3.0\">", ListFormat::Asx},
        {"<ASX VERSION=\"3.0\">", ListFormat::M3u},
        {"<?wpl version=\"1.0\"?>", ListFormat::Wpl},
        {"<?WPL VERSION=\"1.0\"?>", ListFormat::M3u},
        {"<?wpl version=\"1.0\"?><Asx Version>", ListFormat::Asx},
        {"#EXTM3U", ListFormat::M3u},
    };
    for (const auto& [first, format] : cases)
        EXPECT_EQ(read(cp932_lines({first, "a.mp3"})).format, format) << first;
    EXPECT_EQ(read(cp932_lines({"#EXTM3U", "<Asx Version>"})).format, ListFormat::M3u);
}

// Only &amp; and &apos; are decoded, &amp; first, so "a&amp;apos;b.mp3" becomes "a&apos;b.mp3" and
// then "a'b.mp3". Other references stay as written: "x&lt;y.mp3" matches the file literally named
// that, and "R&#38;B.mp3" matches no file.
TEST_F(PlaylistRead, WplSourcesAndReferences) {
    const Case cases[] = {
        {"relative and climbing",
         {"a.mp3", "..\\other\\c.mp3"},
         {"%R/lists/a.mp3", "%R/other/c.mp3"}},
        {"&amp; decoded in an absolute entry", {"%R/lists/R&amp;B.mp3"}, {"%R/lists/R&B.mp3"}},
        {"&apos; decoded", {"a&apos;b.mp3"}, {"%R/lists/a'b.mp3"}},
        {"&amp; first, then &apos;", {"a&amp;apos;b.mp3"}, {"%R/lists/a'b.mp3"}},
        {"other references stay", {"x&lt;y.mp3", "R&#38;B.mp3"}, {"%R/lists/x&lt;y.mp3"}},
        {"drive path, folder and missing file", {"C:\\a.mp3", "folder.mp3", "none.mp3"}, {}},
    };
    expect_cases(cases, ListFormat::Wpl, wpl);
}

TEST_F(PlaylistRead, WplVisitsEverySrcAnywhere) {
    // Two on a line, one outside any element, one whose value is not quoted as expected.
    const QByteArray bytes = "<?wpl version=\"1.0\"?>\r\n"
                             "<media src=\"a.mp3\"/><media src=\"song.wma\"/>\r\n"
                             "text src=\"sub\\b.mp3\" more src=x a.mp3\"";
    const auto result = read(bytes);
    EXPECT_EQ(result.end, ListReadEnd::Finished);
    // `src=x a.mp3"` gives the text from two characters after "=": " a.mp3".
    EXPECT_EQ(result.entries,
              tree.expand({"%R/lists/a.mp3", "%R/lists/song.wma", "%R/lists/sub/b.mp3"}));
    // A src value with no closing quote stops the read and keeps what came before; "src=" at the
    // very end stops it too.
    const auto stopped = read("<?wpl version=\"1.0\"?><media src=\"a.mp3\"/><media src=\"b");
    EXPECT_EQ(stopped.end, ListReadEnd::Stopped);
    EXPECT_EQ(stopped.entries, tree.expand({"%R/lists/a.mp3"}));
    EXPECT_EQ(read("<?wpl version=\"1.0\"?>src=").end, ListReadEnd::Stopped);
}

TEST_F(PlaylistRead, WplEncodingFollowsTheUtf8Test) {
    // Two multi-byte sequences in the first 1024 bytes: read as UTF-8.
    EXPECT_EQ(read(wpl({"曲名.mp3"})).entries, tree.expand({"%R/lists/曲名.mp3"}));
    // Only one: read as CP932, so the UTF-8 name is garbled and not found.
    EXPECT_TRUE(read(wpl({"曲.mp3"})).entries.isEmpty());
    // The same name in CP932 fails the test at its first byte and is read correctly.
    const QByteArray cp932 =
        qub::encode_cp932(u"<?wpl version=\"1.0\"?>\r\n<media src=\"曲.mp3\"/>");
    EXPECT_EQ(read(cp932).entries, tree.expand({"%R/lists/曲.mp3"}));
    // The second sequence past the first 1024 bytes does not count.
    const QByteArray padded =
        "<?wpl version=\"1.0\"?><media src=\"曲.mp3\"/>" + QByteArray(1100, ' ') + "<!-- 名 -->";
    // Read as CP932, the UTF-8 bytes of the name are garbled, so nothing matches, as in the
    // single-sequence case above.
    EXPECT_TRUE(read(padded).entries.isEmpty());
}

// For WPL even Load does not fall back to the current folder: d.mp3 exists only there and is
// refused. In Append a relative entry is kept only if it exists both beside the list and in the
// current folder, while the absolute entry passes in both modes.
TEST_F(PlaylistRead, WplAppendTestsTheEntryAgainstTheCurrentFolder) {
    const QByteArray expanded = wpl(tree.expand({"a.mp3", "d.mp3", "%R/other/c.mp3"}));
    EXPECT_EQ(read(expanded, ListReadMode::Load).entries,
              tree.expand({"%R/lists/a.mp3", "%R/other/c.mp3"}));
    // a.mp3 is not in the current folder; d.mp3 is, but not beside the list.
    EXPECT_EQ(read(expanded, ListReadMode::Append).entries, tree.expand({"%R/other/c.mp3"}));
    // With the list's own folder as the current folder both modes agree.
    auto beside = context(ListReadMode::Append);
    beside.current_folder = tree.path("lists");
    EXPECT_EQ(qub::read_playlist_bytes(expanded, beside).entries,
              tree.expand({"%R/lists/a.mp3", "%R/other/c.mp3"}));
}

// The folder of the list file becomes the list folder. A path that does not exist, or that names a
// folder, ends Stopped rather than EmptyFile.
TEST_F(PlaylistRead, FromAFileResolvesAgainstItsFolder) {
    const QString list = tree.write("lists/mix.m3u", cp932_lines({"a.mp3", "..\\other\\c.mp3"}));
    const auto result = qub::read_playlist_file(list, ListReadMode::Load, tree.path("cwd"));
    EXPECT_EQ(result.end, ListReadEnd::Finished);
    EXPECT_EQ(result.entries, tree.expand({"%R/lists/a.mp3", "%R/other/c.mp3"}));
    EXPECT_EQ(qub::read_playlist_file(tree.path("none.m3u"), ListReadMode::Load, {}).end,
              ListReadEnd::Stopped);
    EXPECT_EQ(qub::read_playlist_file(tree.path("lists"), ListReadMode::Load, {}).end,
              ListReadEnd::Stopped);
}

// The test passes once two complete multi-byte sequences are found within the first 1024 bytes,
// before any stray or out-of-range trail byte, which fails it. 0xFE and 0xFF are skipped, and
// overlong forms and five- or six-byte leads count. A sequence cut short ends the scan with the
// count so far. For example, 1020 ASCII bytes plus two two-byte sequences end at byte 1024 and
// pass, while 1021 push the second sequence's last byte past the window and fail. Empty input
// fails.
TEST(WplUtf8, TestCountsSequencesInTheFirst1024Bytes) {
    const std::pair<QByteArray, bool> cases[] = {
        {"", false},
        {"plain ascii", false},
        {"\xE6\x9B\xB2", false},                    // one sequence is not enough
        {"\xE6\x9B\xB2\xE5\x90\x8D", true},         //
        {"\xC3\xA9 \xC3\xA9", true},                //
        {"\x80\xC3\xA9\xC3\xA9", false},            // stray trail byte
        {"\xC3\xA9\xC3\xA9\xBF", false},            // stray trail byte after two sequences
        {"\xFE\xFF\xC3\xA9\xC3\xA9", true},         // 0xFE and 0xFF are passed over
        {"\xC3\x41\xC3\xA9", false},                // a trail byte out of range
        {"\xC3\xA9\xC3", false},                    // cut short: the scan stops
        {"\xC3\xA9\xC3\xA9\xE6\x9B", true},         // cut short after two
        {"\xC0\x80\xC1\xBF", true},                 // overlong forms are not checked
        {"\xF8\x88\x80\x80\x80\xC3\xA9", true},     // five-byte lead
        {"\xFC\x84\x80\x80\x80\x80\xC3\xA9", true}, // six-byte lead
        {"\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5", true},
        {QByteArray(1020, 'a') + "\xC3\xA9\xC3\xA9", true},          // ends at byte 1024
        {QByteArray(1021, 'a') + "\xC3\xA9\xC3\xA9", false},         // second runs past the window
        {"\xC3\xA9\xC3\xA9" + QByteArray(1020, 'a') + "\x80", true}, // stray byte past it
    };
    // The bytes are printed as hex on failure, since many are not printable.
    for (const auto& [bytes, passes] : cases)
        EXPECT_EQ(qub::wpl_utf8_test(bytes), passes) << bytes.toHex().toStdString();
}

// Each byte that cannot start or finish a sequence becomes one replacement. A four-byte sequence
// therefore gives four replacements, and a sequence cut short gives one per byte present before
// the next valid character. Surrogates and overlong forms are decoded as they are, and an empty
// replacement simply drops bad bytes, as in the row that yields "a".
TEST(WplUtf8, DecoderReplacesEachBadByte) {
    struct Row {
        QByteArray bytes;
        QString replacement;
        QString text;
    };
    const Row rows[] = {
        {"abc", "?", "abc"},
        {"\xC3\xA9", "?", "é"},
        {"\xE6\x9B\xB2\xE5\x90\x8D", "?", "曲名"},
        {"\xF0\x9F\x8E\xB5", "?", "????"}, // four-byte sequences are not decoded
        {"\xC3", "?", "?"},
        {"\xC3"
         "A",
         "?", "?A"},
        {"\xE6\x9B", "?", "??"},
        {"\xE6\x9B"
         "A",
         "?", "??A"},
        {"\xC0\x80\xC1\xBF", "?", "????"},
        {"\xED\xA0\x80", "?", QString(QChar(0xD800))}, // surrogates are not checked
        {"\xE0\x80\x80", "?", QString(QChar(0))},      // nor overlong forms
        {"\xFF"
         "a\x80",
         "", "a"},
        {"\x80", "<?>", "<?>"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(qub::wpl_utf8_decode(row.bytes, row.replacement), row.text)
            << row.bytes.toHex().toStdString();
}

// The writer encodes the entries as CP932 and ends every line with CRLF, the last one included.
// Reading the file back gives the same entries, and no file matching "*.tmp-*" is left beside it.
TEST(PlaylistWrite, Cp932WithCrLfAndRoundTrip) {
    qub::test::FileTree tree;
    tree.touch({"m/曲.mp3", "m/表.mp3", "m/sp ace.mp3"});
    const QStringList entries = tree.expand({"%R/m/曲.mp3", "%R/m/表.mp3", "%R/m/sp ace.mp3"});
    const QString list = tree.path("out.m3u");
    ASSERT_TRUE(qub::write_playlist_file(list, entries));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, qub::encode_cp932(QString(entries.join(u"\r\n") + u"\r\n")));
    EXPECT_TRUE(bytes.contains("\x8B\xC8")); // 曲 in CP932
    EXPECT_EQ(qub::read_playlist_file(list, ListReadMode::Load, {}).entries, entries);
    EXPECT_TRUE(QDir(tree.root()).entryList({"*.tmp-*"}, QDir::Files).isEmpty());
}

// One name cannot be held in CP932 and the other can, yet reading the file back still returns both
// paths unchanged.
TEST(PlaylistWrite, NamesOutsideCp932AreKeptAsUtf8) {
    qub::test::FileTree tree;
    tree.touch({"Café.mp3", "曲.mp3"});
    const QStringList entries = tree.expand({"%R/Café.mp3", "%R/曲.mp3"});
    const QString list = tree.path("out.m3u");
    ASSERT_TRUE(qub::write_playlist_file(list, entries));
    EXPECT_EQ(qub::read_playlist_file(list, ListReadMode::Load, {}).entries, entries);
}

// While the limit is in force, writing 200 entries exceeds it and the write reports failure.
// Afterwards the old bytes are intact and keep.m3u is the only file in the folder, so no partial
// output remains. A path whose folders do not exist also fails.
TEST(PlaylistWrite, AFailedWriteLeavesTheOldFileWhole) {
    qub::test::FileTree tree;
    const QByteArray old_bytes = "/old/a.mp3\r\n";
    const QString list = tree.write("keep.m3u", old_bytes);
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many.append(QStringLiteral("/music/track%1.mp3").arg(i));
    {
        // The limit lasts only for this block, so the file is read back without it.
        const FileSizeLimit limit(100);
        EXPECT_FALSE(qub::write_playlist_file(list, many));
    }
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old_bytes);
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::Files), QStringList{"keep.m3u"});
    EXPECT_FALSE(qub::write_playlist_file(tree.path("no/such/folder/x.m3u"), many));
}

// Random bytes behind each format's first line: the readers end, and whatever they accept is
// an existing file.
TEST_F(PlaylistRead, RandomInputNeverYieldsAMissingFile) {
    // Silences the info logging for the random rounds; the rules are reset at the end.
    QLoggingCategory::setFilterRules(QStringLiteral("qub.playlist.info=false"));
    std::mt19937 random(8);
    const QByteArray heads[] = {"#EXTM3U\r\n", "<Asx Version=\"3.0\">\r\n",
                                "<?wpl version=\"1.0\"?>\r\n"};
    const QByteArray pieces[] = {"Ref href = \"", "src=\"",   "\"", "\r\n",  "\n",        "a.mp3",
                                 "..\\",          "\\",       "/",  "&amp;", "&apos;",    "C:\\",
                                 "\xE6\x9B\xB2",  "\x8B\xC8", " ",  ":",     "sub\\b.mp3"};
    int accepted = 0;
    // The rounds cycle through the three format heads and alternate between Load and Append. Each
    // adds 0 to 40 parts, roughly a third of them random bytes and the rest pieces that form
    // reference openings, quotes, line ends, relative and drive paths, references and multi-byte
    // names. The decoder gives at most one character for each input byte, so its output can never
    // be longer than the input.
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = heads[round % 3];
        const int parts = std::uniform_int_distribution<int>(0, 40)(random);
        for (int k = 0; k < parts; ++k) {
            if (random() % 3 == 0)
                bytes.append(char(random() % 256));
            else
                bytes.append(pieces[random() % std::size(pieces)]);
        }
        const auto mode = round % 2 ? ListReadMode::Append : ListReadMode::Load;
        const auto result = read(bytes, mode);
        for (const QString& entry : result.entries) {
            ASSERT_TRUE(QFileInfo(entry).isFile()) << entry.toStdString();
            ASSERT_TRUE(entry.startsWith(tree.root())) << entry.toStdString();
        }
        accepted += int(result.entries.size());
        const QString decoded = qub::wpl_utf8_decode(bytes, u"?");
        ASSERT_LE(decoded.size(), bytes.size());
    }
    EXPECT_GT(accepted, 0); // the pieces do form real entries now and then
    QLoggingCategory::setFilterRules({});
}

} // namespace
