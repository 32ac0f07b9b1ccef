/*
 * Tests three command-line helpers. split_command_line turns one text into the files to open,
 * command_line_text joins arguments back into such a text, and read_command_line makes relative
 * paths absolute against a start folder. The cases pin how quotes, leading switches and leftover
 * text are treated. In every case here, started_with_files is set for non-blank text even when no
 * file comes out, as with a bare switch or an empty quoted pair.
 */
#include "app/process/command_line.h"

#include <gtest/gtest.h>

namespace {

// Each row holds the raw text, the started_with_files value expected (written as 0 or 1) and the
// files expected.
struct SplitCase {
    const char16_t* text;
    bool started;
    QStringList files;
};

TEST(CommandLine, SplitsQuotedPathsSwitchesAndLeftovers) {
    const SplitCase cases[] = {
        {u"", 0, {}},
        {u"     ", 0, {}},
        {u"\"/m/a b.mp3\"", 1, {"/m/a b.mp3"}},
        {u"   \"/m/a.mp3\"", 1, {"/m/a.mp3"}},
        {u"\"/m/a.mp3\" \"/m/b c.ogg\"", 1, {"/m/a.mp3", "/m/b c.ogg"}},
        {u"\"/a\" \"/b\" \"/c\"", 1, {"/a", "/b", "/c"}},
        {u"/m/unquoted path.mp3", 1, {"/m/unquoted path.mp3"}},
        {u"-x /m/a.mp3", 1, {"/m/a.mp3"}},
        {u"-x -y /m/a.mp3", 1, {"/m/a.mp3"}},
        // A switch before quoted paths still yields the paths.
        {u"-x \"/m/a b.mp3\"", 1, {"/m/a b.mp3"}},
        {u"-x \"/a\" \"/b\"", 1, {"/a", "/b"}},
        // A lone or short switch leaves nothing to open.
        {u"-x", 1, {}},
        {u"-", 1, {}},
        // Unbalanced and stray quotes: the rest stays one entry.
        {u"\"/m/a.mp3", 1, {"/m/a.mp3"}},
        {u"/m/a\"b.mp3", 1, {"/m/ab.mp3"}},
        {u"\"/a\" \"", 1, {"/a "}},
        {u"\"\"", 1, {}},
        {u"\"日本語 の曲.mp3\"", 1, {"日本語 の曲.mp3"}},
    };
    for (const auto& c : cases) {
        const qub::CommandLine got = qub::split_command_line(QString::fromUtf16(c.text));
        EXPECT_EQ(got.started_with_files, c.started) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(got.files, c.files) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(CommandLine, ArgumentsRoundTripThroughTheText) {
    // Each pair is an argument list and the files that split_command_line should give back from
    // its joined text; leading switches drop out on the way.
    const QStringList sets[][2] = {
        {{}, {}},
        {{"/m/a b.mp3"}, {"/m/a b.mp3"}},
        {{"/m/a.mp3", "/m/曲 2.ogg"}, {"/m/a.mp3", "/m/曲 2.ogg"}},
        {{"-x", "/m/a.mp3"}, {"/m/a.mp3"}},
        {{"-x", "/a", "/b"}, {"/a", "/b"}},
    };
    for (const auto& [arguments, files] : sets) {
        const QString text = qub::command_line_text(arguments);
        EXPECT_EQ(qub::split_command_line(text).files, files) << text.toStdString();
    }
    // Here the switch stays bare and the path with a space gets quotes, which keeps the split from
    // cutting it at the space.
    EXPECT_EQ(qub::command_line_text({"-x", "/a b"}), QStringLiteral("-x \"/a b\""));
}

TEST(CommandLine, PathsBecomeAbsoluteAgainstTheStartFolder) {
    const QStringList sets[][2] = {
        {{"a.mp3", "../mixed"}, {"/home/u/music/a.mp3", "/home/u/mixed"}},
        {{"-x", "./曲 2.ogg"}, {"/home/u/music/曲 2.ogg"}},
        {{"/m/a.mp3", "sub//b.ogg"}, {"/m/a.mp3", "/home/u/music/sub/b.ogg"}},
    };
    for (const auto& [arguments, files] : sets) {
        // With /home/u/music as the start folder, "../mixed" becomes /home/u/mixed, "./" and
        // doubled slashes are tidied away, and an absolute path is kept as given.
        const qub::CommandLine line = qub::read_command_line(arguments, "/home/u/music");
        EXPECT_EQ(line.files, files) << arguments.join(' ').toStdString();
        EXPECT_TRUE(line.started_with_files);
    }
}

} // namespace
