// Checks on the skins that the build draws into the program folder.
#include "common/file_io.h"
#include "common/text_codec.h"
#include "tools/skinart/skinart.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Folder of one built skin inside the program folder named by QUB_DIST_DIR.
QString skin_folder(const char* name) {
    return qEnvironmentVariable("QUB_DIST_DIR") + QStringLiteral("/skin/") + QLatin1String(name);
}

// A built skin and the size its form.png must have.
struct Skin {
    const char* folder;
    const char* file;
    QSize size;
};

class BuiltSkin : public ::testing::TestWithParam<Skin> {};

TEST_P(BuiltSkin, SkinFileIsCp932WithCrLf) {
    const QString folder = skin_folder(GetParam().folder);
    const auto bytes = qub::read_file_bytes(folder + QLatin1Char('/') + GetParam().file);
    ASSERT_TRUE(bytes);
    // The file must open with the #qubskin header line.
    EXPECT_TRUE(bytes->startsWith("#qubskin\r\n"));
    // Equal counts of LF and CR LF, and of CR and CR LF, mean every line break is a CR LF pair
    // with no stray CR or LF.
    EXPECT_EQ(bytes->count("\n"), bytes->count("\r\n"));
    EXPECT_EQ(bytes->count("\r"), bytes->count("\r\n"));
    const QString text = qub::decode_cp932(*bytes);
    // Decoding and then re-encoding must give back the same bytes, and no replacement character
    // may appear, so the whole file is valid cp932.
    EXPECT_EQ(qub::encode_cp932(text), *bytes);
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}

TEST_P(BuiltSkin, PicturesAreOpaqueWithTheMaskColourOutsideTheShape) {
    const QDir folder(skin_folder(GetParam().folder));
    const QStringList pictures = folder.entryList({QStringLiteral("*.png")}, QDir::Files);
    // Each skin has more than 20 pictures. Each one must load and have no alpha channel, because
    // the window shape comes from the mask colour.
    ASSERT_GT(pictures.size(), 20);
    for (const QString& name : pictures) {
        const QImage image(folder.filePath(name));
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_FALSE(image.hasAlphaChannel()) << name.toStdString();
    }
    const QImage form(folder.filePath(QStringLiteral("form.png")));
    EXPECT_EQ(form.size(), GetParam().size);
    // All four corners of form.png are cut out, and a point 20 pixels above the bottom middle is
    // drawn.
    for (QPoint corner : {QPoint(0, 0), QPoint(form.width() - 1, 0), QPoint(0, form.height() - 1),
                          QPoint(form.width() - 1, form.height() - 1)})
        EXPECT_EQ(form.pixel(corner), skinart::kMaskColour);
    EXPECT_NE(form.pixel(form.width() / 2, form.height() - 20), skinart::kMaskColour);
}

INSTANTIATE_TEST_SUITE_P(Skins, BuiltSkin,
                         ::testing::Values(Skin{"default", "default.qsf", QSize(300, 280)},
                                           Skin{"sample", "sample.qsf", QSize(340, 120)}),
                         [](const auto& param_info) {
                             return std::string(param_info.param.folder);
                         });

TEST(BuiltSkin, SampleFontTravelsWithItsLicence) {
    const QString folder = skin_folder("sample");
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/DSEG7Classic-Bold.ttf")));
    // The sample skin's font file must ship beside a licence text that names its licence.
    const auto licence = qub::read_file_bytes(folder + QStringLiteral("/DSEG7Classic-LICENSE.txt"));
    ASSERT_TRUE(licence);
    EXPECT_TRUE(licence->contains("OFL-1.1"));
}

} // namespace
