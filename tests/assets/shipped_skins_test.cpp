// The skins of the program folder, read by the real parser and checker and loaded by the real
// loader into real windows.
#include "skin/skin_check.h"
#include "tests/support/skin_loader_rig.h"

#include <QDir>
#include <QFontMetrics>
#include <QImageReader>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One shipped skin: its folder under skin/ and the .qsf file inside that folder.
struct Shipped {
    const char* folder;
    const char* file;
};

// Copies only the plain files of the folder, not its subfolders. An ASSERT inside a void helper
// ends only this helper on failure, so the calling set-up carries on.
void copy_folder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + u'/' + name, to + u'/' + name)) << name.toStdString();
}

// A program folder holding copies of both shipped skins, and the loader wired to real windows.
// Fonts that a skin installs go to a font folder inside the test's own folder.
class SkinLoad : public ::testing::Test, protected qub::test::SkinLoaderRig {
protected:
    void SetUp() override {
        // This is set before anything loads and unset in TearDown, so later tests do not inherit
        // the test folder as their data home.
        qputenv("XDG_DATA_HOME", folder.filePath("data").toLocal8Bit());
        // QUB_DIST_DIR must name the built program folder, which holds skin/default and
        // skin/sample.
        const QString dist = qEnvironmentVariable("QUB_DIST_DIR");
        for (const char* name : {"default", "sample"})
            copy_folder(dist + "/skin/" + name, folder.filePath(QStringLiteral("skin/") + name));
        // The loader finds skins through these places, so the temporary folder stands as the
        // program folder that holds both copies.
        state.program.places = qub::FilePlaces(folder.path());
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    // Points the skin state at one copy by name and full path. It must run before loader.load_skin
    // so that the load picks this skin.
    void choose(const Shipped& skin) {
        state.skin.file_name = skin.file;
        state.skin.file_path =
            folder.filePath(QStringLiteral("skin/%1/%2").arg(skin.folder, skin.file));
    }

    QTemporaryDir folder;
};

class ShippedSkin : public SkinLoad, public ::testing::WithParamInterface<Shipped> {
protected:
    // The base set-up copies the skins first. The parameter's skin is then chosen, so every
    // parameterised test starts with it selected.
    void SetUp() override {
        SkinLoad::SetUp();
        choose(GetParam());
    }
};

TEST_P(ShippedSkin, TheCheckerFindsNoProblemAndEveryNamedPictureExists) {
    const auto skin = qub::read_skin_file(state.skin.file_path);
    ASSERT_TRUE(skin);
    QStringList probed;
    // check_skin asks this callback about each picture path it names. The callback answers from
    // the real files, reporting a path that is not a file as Missing and an undecodable one as
    // Unreadable. It also records every path it was asked about.
    const auto check = qub::check_skin(*skin, [&probed](const QString& path) {
        probed << path;
        if (!QFileInfo(path).isFile())
            return qub::PictureStatus::Missing;
        QImageReader reader(path);
        return reader.read().isNull() ? qub::PictureStatus::Unreadable : qub::PictureStatus::Ok;
    });
    // Each problem becomes its own failure with its skin-file line, so one run lists all of them.
    for (const auto& problem : check.problems)
        ADD_FAILURE() << problem.line << ": " << problem.message.toStdString();
    EXPECT_EQ(check.verdict, qub::SkinVerdict::Loads);
    // More than 30 probes shows that the checker really walked the skin's pictures.
    EXPECT_GT(probed.size(), 30);
}

TEST_P(ShippedSkin, LoadsIntoAWindowShapedLikeItsBackground) {
    loader.load_skin();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    // A good load shows the main window exactly once and asks for no end.
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(loading_window.load_failed());
    // Had the load fallen back, file_path would name the default skin's file, and the sample case
    // would fail here.
    EXPECT_TRUE(state.skin.file_path.endsWith(GetParam().file)) << "fell back to the default";

    const QString skin_folder = QFileInfo(state.skin.file_path).path();
    const QImage background(skin_folder + QStringLiteral("/form.png"));
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(main_window.size(), background.size());
    // The window is exactly the drawn part of the background.
    const QRegion shape = main_window.mask();
    int wrong = 0;
    // Every background pixel is compared with the window mask. A pixel that is not the mask colour
    // must be inside the shape, and a mask-colour pixel must be outside it. wrong counts the
    // disagreements.
    for (int y = 0; y < background.height(); ++y) {
        for (int x = 0; x < background.width(); ++x) {
            const bool drawn = background.pixel(x, y) != qRgb(128, 64, 64);
            wrong += shape.contains(QPoint(x, y)) != drawn;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    // The top-left corner is cut out, while a point 20 pixels above the bottom middle is drawn in
    // both skins.
    EXPECT_TRUE(shape.contains(QPoint(main_window.width() / 2, main_window.height() - 20)));

    EXPECT_GT(main_window.face_picture_count(), 5);
    // Every button needs a picture, except Repeat in the sample skin.
    for (int b = 0; b < qub::kButtonCount; ++b) {
        if (b == static_cast<int>(qub::Button::Repeat) &&
            GetParam().folder == std::string("sample"))
            continue; // the sample skin has no repeat button
        EXPECT_FALSE(main_window.button(static_cast<qub::Button>(b))->pixmap().isNull()) << b;
    }
    EXPECT_TRUE(main_window.seek_bar()->isVisible());
    // The sample skin defines 2 touch areas and the default skin defines 5.
    EXPECT_EQ(touch.count(), GetParam().folder == std::string("sample") ? 2 : 5);
}

// Fixed lines must fit the speech area's width line by line; lines with a title, a date or a
// server name in them may wrap but must still fit its height.
TEST_P(ShippedSkin, EveryLineTheCharacterSaysFitsTheSpeechArea) {
    loader.load_skin();
    ASSERT_EQ(shown, 1);
    const QLabel* speech_area = main_window.speech();
    const QFontMetrics metrics(speech_area->font());
    const QRect area = speech_area->geometry();
    // Lays the text out word-wrapped at the area's width with a height of 10000, then checks that
    // the height it used fits the area.
    auto fits_height = [&](const QString& text) {
        const QRect used = metrics.boundingRect(QRect(0, 0, area.width(), 10000),
                                                Qt::TextWordWrap | Qt::AlignLeft, text);
        return used.height() <= area.height();
    };
    // Skin texts break lines with CR LF, so each line is measured unwrapped against the width
    // before the whole text is checked for height.
    auto check_fixed = [&](const QString& text) {
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            EXPECT_LE(metrics.horizontalAdvance(line), area.width()) << line.toStdString();
        EXPECT_TRUE(fits_height(text)) << text.toStdString();
    };
    auto check_wrapped = [&](const QString& text) {
        EXPECT_TRUE(fits_height(text)) << text.toStdString();
    };

    // Pause, stop and error texts have no inserted parts, so they are checked as fixed lines.
    for (int event : {qub::kEventPause, qub::kEventStop, qub::kEventError})
        check_fixed(state.skin.event_texts[static_cast<size_t>(event)]);
    // The play text follows a quoted file name in wide characters, the case most likely to wrap.
    check_wrapped(QStringLiteral("\"ルミのテーマ.mp3\"") +
                  state.skin.event_texts[static_cast<size_t>(qub::kEventPlay)]);
    int touch_lines = 0;
    for (int number = 1; number <= touch.count(); ++number) {
        for (const auto& line : touch.area(number).lines) {
            check_fixed(line.text);
            ++touch_lines;
        }
    }
    // At least 8 touch lines shows that the touch areas' texts were really loaded.
    EXPECT_GE(touch_lines, 8);
    // The two time texts surround a sample clock reading in the widest hour and minute form.
    check_fixed(state.skin.time_texts[0] + QStringLiteral(" PM 12:59 ") + state.skin.time_texts[1]);
    check_wrapped(state.skin.date_texts[0] + QStringLiteral(" 2025/12/31(水) ") +
                  state.skin.date_texts[1]);
    check_wrapped(state.skin.adjust_texts[0] + QStringLiteral("ntp.nict.jp") +
                  state.skin.adjust_texts[1]);
    check_fixed(state.skin.adjust_texts[2]);
    check_wrapped(state.skin.adjust_texts[3] + QStringLiteral("\"2025/12/31  23:59:59\"") +
                  state.skin.adjust_texts[4]);
}

// Tests are named after the skin folder, for example
// Skins/ShippedSkin.LoadsIntoAWindowShapedLikeItsBackground/sample.
INSTANTIATE_TEST_SUITE_P(Skins, ShippedSkin,
                         ::testing::Values(Shipped{"default", "default.qsf"},
                                           Shipped{"sample", "sample.qsf"}),
                         [](const auto& param_info) {
                             return std::string(param_info.param.folder);
                         });

TEST_F(SkinLoad, SampleSitsOnTheBottomEdgeAndShowsThePositionInItsOwnFont) {
    // This fixture has no parameter, so the test chooses the sample skin itself before loading.
    choose({"sample", "sample.qsf"});
    loader.load_skin();
    ASSERT_EQ(shown, 1);
    EXPECT_TRUE(state.skin.stick_to_bottom);
    EXPECT_TRUE(state.skin.time_without_length);
    EXPECT_EQ(main_window.number()->text(), QStringLiteral("0:00"));
    EXPECT_EQ(main_window.number()->font().family(), QStringLiteral("DSEG7 Classic"));
    // Loading the skin installed its font file into the fonts folder under the data home set in
    // SetUp.
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("data/fonts/DSEG7Classic-Bold.ttf")));
    const QRect work = main_window.screen()->availableGeometry();
    // stick_to_bottom places the window's bottom edge on the bottom of the screen's available
    // area.
    EXPECT_EQ(main_window.geometry().bottom(), work.bottom());
    EXPECT_TRUE(main_window.findChild<QWidget*>(QStringLiteral("skin_version"))->isVisible());
}

} // namespace
