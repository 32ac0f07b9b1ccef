/*
 * Runs the qubtool executable's "playlist" verb as a child process against small M3U and WPL lists
 * built in a temporary file tree, then checks what it prints and its exit code. qubtool() starts
 * the program from the folder named by QUB_DIST_DIR, in a chosen working folder, and splits
 * standard output into non-empty lines. The test expects exit 0 when any entry was accepted, 1
 * when none was or the list is missing, and 2 when no argument is given.
 */
#include "common/text_codec.h"
#include "tests/playlist/fixture.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exit_code = -1;
    QStringList lines;
};

ToolRun qubtool(const QStringList& args, const QString& working_folder) {
    // ADD_FAILURE marks the test failed but does not return, so the run below is still attempted.
    if (qEnvironmentVariableIsEmpty("QUB_DIST_DIR"))
        ADD_FAILURE() << "QUB_DIST_DIR names no folder: run the test through CTest";
    QProcess process;
    process.setWorkingDirectory(working_folder);
    process.start(qEnvironmentVariable("QUB_DIST_DIR") + "/qubtool",
                  QStringList{"playlist"} + args);
    // A run that does not finish within 30 s yields exit_code -1 and no lines, so the expectations
    // fail instead of the test hanging.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)};
}

TEST(QubtoolPlaylist, PrintsTheAcceptedEntriesAndSaysWhetherAnyWere) {
    qub::test::FileTree tree;
    tree.touch({"lists/曲.mp3", "lists/b.ogg", "cwd/c.wav"});
    // The list is stored in CP932, so the non-ASCII entry only matches the touched file if the
    // tool decodes that code page.
    tree.write("lists/mix.m3u", qub::encode_cp932(u"#EXTM3U\r\n曲.mp3\r\nnone.mp3\r\nb.ogg\r\n"));
    tree.write("lists/none.m3u", "#EXTM3U\r\nnone.mp3\r\n");
    tree.write("lists/mix.wpl", "<?wpl version=\"1.0\"?>\r\n<media src=\"b.ogg\"/>"
                                "<media src=\"c.wav\"/>\r\n");
    const QString cwd = tree.make_folder("cwd");

    const ToolRun m3u = qubtool({tree.path("lists/mix.m3u")}, cwd);
    EXPECT_EQ(m3u.exit_code, 0);
    // none.mp3 was never touched, so it is dropped and the two remaining entries come out in list
    // order.
    EXPECT_EQ(m3u.lines, tree.expand({"%R/lists/曲.mp3", "%R/lists/b.ogg"}));

    const ToolRun none = qubtool({tree.path("lists/none.m3u")}, cwd);
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_TRUE(none.lines.isEmpty());
    EXPECT_EQ(qubtool({tree.path("lists/missing.m3u")}, cwd).exit_code, 1);

    // Load takes b.ogg beside the list; append tests entries in the current folder first.
    EXPECT_EQ(qubtool({tree.path("lists/mix.wpl")}, cwd).lines, tree.expand({"%R/lists/b.ogg"}));
    // The same list gives exit 1 from cwd but b.ogg from the lists folder, so under --append the
    // working folder decides what is accepted.
    EXPECT_EQ(qubtool({"--append", tree.path("lists/mix.wpl")}, cwd).exit_code, 1);
    EXPECT_EQ(qubtool({"--append", tree.path("lists/mix.wpl")}, tree.path("lists")).lines,
              tree.expand({"%R/lists/b.ogg"}));

    // Missing arguments get their own code 2, kept apart from "nothing accepted".
    EXPECT_EQ(qubtool({}, cwd).exit_code, 2);
}

} // namespace
