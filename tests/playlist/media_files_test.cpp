/*
 * Checks the media-file helpers against a real temporary folder. has_media_extension is driven
 * with a table of names, and scan_folder with a folder of files, links, a FIFO and subfolders.
 * dialog_filter and media_dialog_filter turn the "description|patterns" form into Qt filter text
 * with case-free patterns, which the last test tries through Qt's wildcard matching.
 */
#include "playlist/media_files.h"
#include "tests/playlist/fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Only the trailing characters are compared, so "mpeg", "xmpeg" and ".au" count with no dot before
// them. A trailing space or slash, ".aux", a bare "wav" and an empty name do not.
TEST(MediaFiles, ExtensionTableLooksAtTheLastCharactersOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"a.wav", true},  {"A.WaV", true},   {"b.mid", true},        {"b.rmi", true},
        {"c.mpg", true},  {"c.mpe", true},   {"c.mpeg", true},       {"d.avi", true},
        {"e.wma", true},  {"e.wmv", true},   {"f.aif", true},        {"f.aiff", true},
        {"f.snd", true},  {"g.mp2", true},   {"g.MP3", true},        {"h.mov", true},
        {"h.ogg", true},  {"i.au", true},    {"I.AU", true},         {".au", true},
        {"mpeg", true},   {"xmpeg", true},   {"/m/dir.mp3/", false}, {"a.flac", false},
        {"a.mp4", false}, {"a.wav ", false}, {"wav", false},         {"au", false},
        {"a.aux", false}, {"", false},
    };
    for (const auto& [path, media] : cases)
        EXPECT_EQ(qub::has_media_extension(QString::fromUtf8(path)), media) << path;
}

TEST(MediaFiles, FolderScanTakesTheFolderOwnFilesInNameOrder) {
    qub::test::FileTree tree;
    tree.touch({"m/b.MP3", "m/a.wav", "m/C.ogg", "m/d.txt", "m/noext", "m/.hidden.mp3",
                "m/sub/e.mp3", "m/sub.mp3/f.mp3", "m/z.mpeg", "m/y.aiff"});
    // A link to a real media file is listed by its own name. The broken link, the FIFO, the hidden
    // file and the folder named sub.mp3 are all left out.
    QFile::link(tree.path("m/a.wav"), tree.path("m/link.mp3"));
    QFile::link(tree.path("m/gone"), tree.path("m/broken.mp3"));
    ::mkfifo(tree.path("m/fifo.mp3").toLocal8Bit().constData(), 0600);

    const QString folder = tree.path("m");
    EXPECT_EQ(qub::scan_folder(folder, qub::folder_scan_pattern(true)),
              tree.expand({"%R/m/a.wav", "%R/m/b.MP3", "%R/m/C.ogg", "%R/m/link.mp3", "%R/m/y.aiff",
                           "%R/m/z.mpeg"}));
    // A trailing separator on the folder is accepted. With the non-media pattern, d.txt and noext
    // join the list, but the hidden file and subfolders still do not.
    EXPECT_EQ(qub::scan_folder(folder + "/", qub::folder_scan_pattern(false)),
              tree.expand({"%R/m/a.wav", "%R/m/b.MP3", "%R/m/C.ogg", "%R/m/d.txt", "%R/m/link.mp3",
                           "%R/m/noext", "%R/m/y.aiff", "%R/m/z.mpeg"}));
    EXPECT_EQ(qub::scan_folder(folder, u"*.TXT"), tree.expand({"%R/m/d.txt"}));
    EXPECT_TRUE(qub::scan_folder(tree.path("missing"), u"*.*").isEmpty());
    // An empty pattern matches nothing, and a missing folder gives an empty list.
    EXPECT_TRUE(qub::scan_folder(folder, u"").isEmpty());
}

TEST(MediaFiles, DialogFiltersInQtFormIgnoringCase) {
    // Each letter becomes a bracketed pair of its two cases while digits stay as they are, and the
    // patterns are joined with spaces.
    EXPECT_EQ(qub::dialog_filter(u"標準リスト(*.m3u)／WMPリスト(*.asx/*.wpl)|*.m3u;*.asx;*.wpl"),
              QStringLiteral("標準リスト(*.m3u)／WMPリスト(*.asx/*.wpl) "
                             "(*.[mM]3[uU] *.[aA][sS][xX] *.[wW][pP][lL])"));
    EXPECT_EQ(qub::dialog_filter(u"標準リスト(M3U)|*.m3u"),
              QStringLiteral("標準リスト(M3U) (*.[mM]3[uU])"));
    const QString media = qub::media_dialog_filter();
    EXPECT_TRUE(media.startsWith(QStringLiteral("メディアファイル (*.[wW][aA][vV] *.[mM][pP]2 ")))
        << media.toStdString();
    EXPECT_TRUE(media.endsWith(QStringLiteral(" *.[aA][iI][fF][fF] *.[oO][gG][gG])")));
    // There is one space before the parenthesis and one between each pair of patterns.
    EXPECT_EQ(media.count(u' '), 17);
    // The patterns pick names in any case, as a Qt file dialog reads them.
    const QStringList patterns = media.sliced(media.indexOf(u'(') + 1).chopped(1).split(u' ');
    const auto matches = [&patterns](const QString& name) {
        for (const QString& p : patterns) {
            // A QRegularExpression matches case-sensitively by default, so a match on "B.MP3"
            // depends on the bracketed letter pairs.
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p))
                    .match(name)
                    .hasMatch())
                return true;
        }
        return false;
    };
    EXPECT_TRUE(matches(QStringLiteral("a.mp3")));
    EXPECT_TRUE(matches(QStringLiteral("B.MP3")));
    EXPECT_TRUE(matches(QStringLiteral("c.Mpeg")));
    EXPECT_FALSE(matches(QStringLiteral("d.txt")));
}

} // namespace
