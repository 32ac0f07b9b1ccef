#include "common/file_io.h"
#include "info/cover_art_file.h"
#include "tests/support/tag_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace qub {
namespace {

// One picture file at a time: written on the first request, kept while the picture stays,
// replaced when it changes, gone when there is none and when the owner ends.
TEST(CoverArtFile, KeepsOnlyTheCurrentPicture) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("cache/art");
    const QByteArray red = test::png_pixel(255, 0, 0);
    const QByteArray blue = test::png_pixel(0, 0, 255);
    const auto files = [&] { return QDir(folder).entryList(QDir::Files); };
    QString blue_path;
    {
        CoverArtFile art(folder);
        const QString red_url = art.url_for(red);
        const QString red_path = QUrl(red_url).toLocalFile();
        ASSERT_TRUE(red_path.endsWith(".png")) << red_url.toStdString();
        EXPECT_EQ(read_file_bytes(red_path), red);
        EXPECT_EQ(art.url_for(red), red_url);

        const QString blue_url = art.url_for(blue);
        EXPECT_NE(blue_url, red_url);
        blue_path = QUrl(blue_url).toLocalFile();
        EXPECT_EQ(read_file_bytes(blue_path), blue);
        EXPECT_EQ(files(), QStringList{QFileInfo(blue_path).fileName()});

        EXPECT_EQ(art.url_for({}), "");
        EXPECT_EQ(art.url_for("not a picture"), "");
        EXPECT_TRUE(files().isEmpty());
        EXPECT_EQ(art.url_for(blue), QUrl::fromLocalFile(blue_path).toString());
    }
    EXPECT_TRUE(files().isEmpty());
}

} // namespace
} // namespace qub
