#include "playlist/media_files.h"
#include "tests/playlist/fixture.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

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
    QFile::link(tree.path("m/a.wav"), tree.path("m/link.mp3"));
    QFile::link(tree.path("m/gone"), tree.path("m/broken.mp3"));
    ::mkfifo(tree.path("m/fifo.mp3").toLocal8Bit().constData(), 0600);

    const QString folder = tree.path("m");
    EXPECT_EQ(qub::scan_folder(folder, qub::folder_scan_pattern(true)),
              tree.expand({"%R/m/a.wav", "%R/m/b.MP3", "%R/m/C.ogg", "%R/m/link.mp3", "%R/m/y.aiff",
                           "%R/m/z.mpeg"}));
    EXPECT_EQ(qub::scan_folder(folder + "/", qub::folder_scan_pattern(false)),
              tree.expand({"%R/m/a.wav", "%R/m/b.MP3", "%R/m/C.ogg", "%R/m/d.txt", "%R/m/link.mp3",
                           "%R/m/noext", "%R/m/y.aiff", "%R/m/z.mpeg"}));
    EXPECT_EQ(qub::scan_folder(folder, u"*.TXT"), tree.expand({"%R/m/d.txt"}));
    EXPECT_TRUE(qub::scan_folder(tree.path("missing"), u"*.*").isEmpty());
    EXPECT_TRUE(qub::scan_folder(folder, u"").isEmpty());
}

TEST(MediaFiles, DialogFiltersInQtForm) {
    EXPECT_EQ(qub::dialog_filter(u"標準リスト(*.m3u)／WMPリスト(*.asx/*.wpl)|*.m3u;*.asx;*.wpl"),
              QStringLiteral("標準リスト(*.m3u)／WMPリスト(*.asx/*.wpl) (*.m3u *.asx *.wpl)"));
    EXPECT_EQ(qub::dialog_filter(u"標準リスト(M3U)|*.m3u"),
              QStringLiteral("標準リスト(M3U) (*.m3u)"));
    EXPECT_EQ(qub::media_dialog_filter(),
              QStringLiteral("メディアファイル (*.wav *.mp2 *.mp3 *.au *.snd *.wma *.mid *.rmi "
                             "*.mpg *.mpe *.mpeg *.avi *.wmv *.mov *.aif *.aiff *.ogg)"));
}

} // namespace
