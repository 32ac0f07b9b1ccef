/*
 * Drives the skin loader from SkinLoaderRig against real windows. Each test fills a temporary
 * program folder with PNG pictures and CP932-encoded .qsf skins, then calls loader.load_skin().
 * SetUp makes the default skin the chosen one, and tests repoint state.skin at
 * skin/other/other.qsf to try another. The checks read the main window's size, mask and widgets,
 * the loading window's log, the recorded messages, and the rig's shown and ends counters. The last
 * test calls qub::kept_inside directly with plain rectangles.
 */
#include "app/windows/window_drag.h"
#include "common/command_mailbox.h"
#include "common/dispatcher.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "skin/skin_commands.h"
#include "tests/support/print_qstring.h"
#include "tests/support/skin_loader_rig.h"
#include "tests/support/system_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFontInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder with skins written by the test, and the loader wired to real windows.
class SkinLoaderTest : public ::testing::Test, protected qub::test::SkinLoaderRig {
protected:
    // Every test starts with the default skin as the user's choice: a 60x40 form, a 10x10 face at
    // 5,6, and an 8x8 b.png. The folder also holds a 30x20 form in skin/other, which has no .qsf
    // until a test writes one.
    void SetUp() override {
        state.program.places = qub::FilePlaces(folder.path());
        state.skin.file_path = default_path();
        state.skin.file_name = "default.qsf";
        write_picture("skin/default/back.png", QSize(60, 40));
        write_picture("skin/default/face.png", QSize(10, 10));
        write_picture("skin/default/b.png", QSize(8, 8));
        write_picture("skin/other/back.png", QSize(30, 20));
        write_skin("skin/default/default.qsf", "#qubskin\r\n#form=back.png\r\n"
                                               "#face=1,face.png\r\n#faceposition=5,6\r\n");
    }

    QString default_path() const { return folder.filePath("skin/default/default.qsf"); }

    // Folders are made first because QImage::save does not create them. For width 60, columns 0 to
    // 29 get the mask colour and 30 to 59 the body colour, so a shaped window keeps only its right
    // half.
    void write_picture(const QString& name, QSize size) {
        QDir().mkpath(QFileInfo(folder.filePath(name)).path());
        // The left half is the mask colour, so the shape is the right half.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(20, 120, 200));
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                picture.setPixel(x, y, qRgb(128, 64, 64));
        ASSERT_TRUE(picture.save(folder.filePath(name)));
    }

    void write_skin(const QString& name, const QString& text) {
        QDir().mkpath(QFileInfo(folder.filePath(name)).path());
        // Skin text is stored in CP932 with CRLF line ends, written through write_file_atomic.
        ASSERT_TRUE(qub::write_file_atomic(folder.filePath(name), qub::encode_cp932(text)));
    }

    // The first log line is dropped so tests compare only the lines after it.
    QStringList log_lines() const { return loading_window.log_text().split("\r\n").mid(1); }

    QTemporaryDir folder;
};

TEST_F(SkinLoaderTest, LoadsTheSkinIntoTheWindowAndShapesIt) {
    write_skin("skin/default/default.qsf",
               "#qubskin\r\n#form=back.png\r\n#face=1,face.png\r\n#faceposition=5,6\r\n"
               "#text=1,2,30,10,&HFF,12\r\n#number=3,4,20,8,255,NoSuchFont,9\r\n"
               "#play\r\n2a1\r\n曲を流すね！\r\n#/\r\n#tm_flag=1\r\n");
    loader.load_skin();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(main_window.isVisible());
    EXPECT_FALSE(loading_window.isVisible());
    EXPECT_EQ(main_window.size(), QSize(60, 40));
    // With the 60-pixel-wide form, x=5 lies in the mask-coloured left half and x=45 in the kept
    // right half.
    EXPECT_FALSE(main_window.mask().contains(QPoint(5, 5)));
    EXPECT_TRUE(main_window.mask().contains(QPoint(45, 5)));
    EXPECT_EQ(main_window.face()->pos(), QPoint(5, 6));
    EXPECT_EQ(main_window.face_picture_count(), 2);
    EXPECT_EQ(main_window.speech()->geometry(), QRect(1, 2, 30, 10));
    EXPECT_EQ(main_window.speech()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(main_window.number()->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(main_window.number()->text(), QStringLiteral("0:00"));
    EXPECT_EQ(state.skin.event_texts[qub::kEventPlay], QStringLiteral("曲を流すね！"));
    EXPECT_EQ(state.skin.event_faces[qub::kEventPlay], QStringLiteral("2a1"));
    EXPECT_FALSE(state.skin.loading_flag);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(state.skin.file_path, default_path());
}

// Animation frames are decoded once per skin: a frame file changed on disk shows only after the
// skin loads again, and a frame that could not be read is tried again.
TEST_F(SkinLoaderTest, AnimationFramesAreKeptUntilTheSkinLoadsAgain) {
    loader.load_skin();
    const QString frame = folder.filePath("skin/default/frame.png");
    const QSize resting = main_window.face()->size();
    face_view.show_frame_file(frame);
    EXPECT_EQ(main_window.face()->size(), resting) << "a missing frame keeps the face";
    write_picture("skin/default/frame.png", QSize(12, 12));
    face_view.show_frame_file(frame);
    EXPECT_EQ(main_window.face()->size(), QSize(12, 12));
    // The rewritten frame is 14x14 and its time is pushed 5 s ahead, so a cache keyed on name and
    // second would treat it as new. The face still shows 12x12, so the loader's own per-skin copy
    // is what is used.
    write_picture("skin/default/frame.png", QSize(14, 14));
    // Qt's own picture cache knows a file by its name and time to the second.
    QFile changed(frame);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(changed.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                    QFileDevice::FileModificationTime));
    changed.close();
    face_view.show_frame_file(frame);
    EXPECT_EQ(main_window.face()->size(), QSize(12, 12));
    // Loading the skin again drops the kept frames, so the 14x14 file is read.
    loader.load_skin();
    face_view.show_frame_file(frame);
    EXPECT_EQ(main_window.face()->size(), QSize(14, 14));
}

TEST_F(SkinLoaderTest, ShapingOffKeepsTheFullRectangle) {
    state.options.shaping.main_off = true;
    loader.load_skin();
    // With shaping off no mask is set, yet the window still takes the form's 60x40 size.
    EXPECT_TRUE(main_window.mask().isEmpty());
    EXPECT_EQ(main_window.size(), QSize(60, 40));
}

struct FallbackCase {
    const char* name;
    const char* other_skin; // nullptr: the chosen file does not exist
    QStringList log;
    // Expected message box as text|style|title, or empty when none is shown.
    QString message;
};

TEST_F(SkinLoaderTest, AChosenSkinThatCannotBeUsedFallsBackToTheDefault) {
    const FallbackCase cases[] = {
        {"missing",
         nullptr,
         {"設定されたスキンがありません。", "デフォルトスキン Now Loading..."},
         {}},
        {"bad magic",
         "#qubskinx\r\n#form=back.png\r\n",
         {"設定されたスキンが不正です", "デフォルトスキン Now Loading..."},
         {}},
        {"newer program",
         "#qubskin\r\n#system=215\r\n#form=back.png\r\n",
         {"設定されたスキンが不正です", "デフォルトスキン Now Loading..."},
         "このスキンは Version2,15 以上専用です。|16|バージョンエラー"},
    };
    for (const auto& c : cases) {
        const QString other = folder.filePath("skin/other/other.qsf");
        // Removed first so a case without skin text finds no file.
        QFile::remove(other);
        if (c.other_skin)
            write_skin("skin/other/other.qsf", QString::fromUtf8(c.other_skin));
        state.skin.file_path = other;
        state.skin.file_name = "other.qsf";
        const QString before = loading_window.log_text();
        messages.clear();
        loader.load_skin();
        // Only log text added by this load is compared, without its first line; every case ends on
        // the default skin's loading line.
        EXPECT_EQ(loading_window.log_text().mid(before.size()).split("\r\n").mid(1), c.log)
            << c.name;
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
        EXPECT_EQ(state.skin.file_path, default_path()) << c.name;
        EXPECT_EQ(state.skin.file_name, QStringLiteral("default.qsf")) << c.name;
        // 60x40 is the default form, not other's 30x20, so the default skin is the one that
        // loaded.
        EXPECT_EQ(main_window.size(), QSize(60, 40)) << c.name;
        EXPECT_FALSE(loading_window.load_failed()) << c.name;
    }
}

// "1": the open dialog starts in the skin install folder with the skin folders beside it; a
// cancel or a name that is no file changes nothing, a chosen skin loads as the user's choice.
TEST_F(SkinLoaderTest, TheSkinWordLoadsTheChosenSkinAndACancelKeepsTheOld) {
    qub::CommandMailbox mailbox(time);
    qub::Dispatcher dispatcher(mailbox);
    qub::test::ChooserRecorder chooser;
    qub::register_skin_change_command(dispatcher, mailbox, chooser, state.program, loader);
    loader.load_skin();
    // Posts word "1" and advances the mailbox's time source by 1; the checks that follow expect
    // the word to have run by then.
    const auto run_word = [&] {
        mailbox.post(QStringLiteral("1"));
        time.advance(1);
    };

    // An empty answer stands for a cancel, and the second answer is a path with no file. Each
    // leaves mailbox.word() at "0", the default skin loaded and changed_flag false.
    for (const QString& no_skin : {QString(), folder.filePath("skin/other/gone.qsf")}) {
        SCOPED_TRACE(no_skin.toStdString());
        chooser.answer = no_skin;
        run_word();
        EXPECT_EQ(mailbox.word(), QStringLiteral("0"));
        EXPECT_EQ(state.skin.file_path, default_path());
        EXPECT_FALSE(state.skin.changed_flag);
        EXPECT_TRUE(main_window.isVisible());
        EXPECT_FALSE(loading_window.isVisible());
    }
    // The chooser was asked once per round, each time with the same .qsf filter and title.
    EXPECT_EQ(chooser.asked, (QStringList{"専用スキンファイル（.qsf）|*.qsf", "スキンを開く",
                                          "専用スキンファイル（.qsf）|*.qsf", "スキンを開く"}));
    // The first start place is the prompt text used as a file name inside the skin install folder.
    EXPECT_EQ(chooser.started_at.value(0),
              qub::program_file(state.program.places.skin_install_folder(),
                                QStringLiteral("スキンを選択してください。")));
    EXPECT_EQ(chooser.offered, state.program.places.skin_folders());

    write_skin("skin/other/other.qsf", "#qubskin\r\n#form=back.png\r\n");
    // A line and a log entry from the old skin, checked below to be gone after the switch.
    main_window.speech()->setText(QStringLiteral("前のスキンの台詞"));
    window.log(QStringLiteral("前のロード"));
    const int shown_before = shown;
    chooser.answer = folder.filePath("skin/other/other.qsf");
    run_word();
    EXPECT_EQ(state.skin.file_path, chooser.answer);
    EXPECT_EQ(state.skin.file_name, QStringLiteral("other.qsf"));
    EXPECT_TRUE(state.skin.changed_flag);
    EXPECT_EQ(shown, shown_before + 1);
    // 30x20 comes from skin/other/back.png, the form named by other.qsf.
    EXPECT_EQ(main_window.size(), QSize(30, 20));
    EXPECT_TRUE(main_window.speech()->text().isEmpty()) << "the old skin's line goes with it";
    EXPECT_FALSE(loading_window.log_text().contains(QStringLiteral("前のロード"))) << "a fresh log";
    EXPECT_TRUE(main_window.isVisible());
    EXPECT_FALSE(loading_window.isVisible());
}

TEST_F(SkinLoaderTest, AnUnusableDefaultSkinTurnsTheLogRedAndNeverShowsTheWindow) {
    // A missing file, a wrong first line and a #system value that is refused; each must leave its
    // own last log line.
    const std::pair<const char*, QString> cases[] = {
        {nullptr, "デフォルトスキンがありません"},
        {"#qubskin?\r\n", "デフォルトスキンが不正です"},
        {"#qubskin\r\n#system=201\r\n", "デフォルトスキンが不正です"},
    };
    for (const auto& [text, last_line] : cases) {
        QFile::remove(default_path());
        if (text)
            write_skin("skin/default/default.qsf", QString::fromUtf8(text));
        // The failed flag is cleared each round so each case must set it again.
        loading_window.set_load_failed(false);
        loader.load_skin();
        EXPECT_EQ(log_lines().last(), last_line);
        EXPECT_TRUE(loading_window.load_failed());
        EXPECT_EQ(
            loading_window.findChild<QLabel*>("splash_log")->palette().color(QPalette::WindowText),
            QColor(255, 0, 0));
        // shown stays 0 across every case because the main window is never shown.
        EXPECT_EQ(shown, 0);
        EXPECT_FALSE(main_window.isVisible());
    }
}

TEST_F(SkinLoaderTest, AMissingPictureIsALoadErrorThatEndsTheProgramOnTheDefaultSkin) {
    // Once as the second #face picture and once as the ninth #mov piece, a missing nope.png must
    // end the program.
    for (const char* directive :
         {"#face=2,back.png,nope.png",
          "#mov=b.png,b.png,b.png,b.png,b.png,b.png,b.png,b.png,nope.png"}) {
        SCOPED_TRACE(directive);
        messages.clear();
        ends = 0;
        write_skin("skin/other/other.qsf",
                   QStringLiteral("#qubskin\r\n#form=back.png\r\n%1\r\n").arg(directive));
        // b.png is put beside other.qsf so that nope.png is the only picture missing.
        write_picture("skin/other/b.png", QSize(8, 8));
        state.skin.file_path = folder.filePath("skin/other/other.qsf");
        state.skin.file_name = "other.qsf";
        loader.load_skin();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(
            messages[0],
            QStringLiteral("ロードエラーが発生しました。終了します。\r\n"
                           "このソフトを再起動してもこのエラーが出る場合、再インストールしてく"
                           "ださい。|48|エラー"));
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(shown, 0);
        // Even when the program ends, the choice is put back to the default skin.
        EXPECT_EQ(state.skin.file_path, default_path());
    }
}

TEST_F(SkinLoaderTest, MovieFramePiecesComeFromTheSkinOrAreTheBuiltInOnes) {
    write_picture("skin/other/b.png", QSize(8, 8));
    write_picture("skin/other/o.png", QSize(50, 20));
    write_skin("skin/other/other.qsf",
               "#qubskin\r\n#form=back.png\r\n"
               "#mov=b.png,b.png,b.png,b.png,b.png,b.png,b.png,b.png,o.png\r\n");
    state.skin.file_path = folder.filePath("skin/other/other.qsf");
    state.skin.file_name = "other.qsf";
    loader.load_skin();
    // Piece 0 is b.png at 8x8 and piece 8 is o.png at 50x20.
    EXPECT_EQ(tables.movie_frames[0].size(), QSize(8, 8));
    EXPECT_EQ(tables.movie_frames[8].size(), QSize(50, 20));
    // The next skin names none: every piece is the built-in one again.
    state.skin.file_path = default_path();
    loader.load_skin();
    for (const QImage& piece : tables.movie_frames)
        EXPECT_TRUE(piece.isNull());
}

TEST_F(SkinLoaderTest, ButtonPicturesAndTheSeekBarFollowWhatTheSkinSays) {
    write_skin("skin/default/default.qsf",
               "#qubskin\r\n#form=back.png\r\n#buttonimage\r\n"
               "b.png,b.png,b.png,b.png,b.png,b.png,b.png,b.png,b.png,b.png,b.png,b.png,b.png,"
               "b.png,b.png,b.png\r\n#buttonposition\r\n1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8\r\n"
               "#seekbar=0,30,b.png,b.png,b.png\r\n");
    loader.load_skin();
    EXPECT_FALSE(main_window.button(qub::Button::Play)->pixmap().isNull());
    // #buttonposition lists eight x,y pairs; Previous is placed at 8,8, the last pair.
    EXPECT_EQ(main_window.button(qub::Button::Previous)->pos(), QPoint(8, 8));
    EXPECT_TRUE(main_window.button(qub::Button::Previous)->isVisible());
    EXPECT_TRUE(main_window.seek_bar()->isVisible());

    // A skin without those directives keeps the buttons' pictures and hides the seek bar.
    write_skin("skin/other/other.qsf", "#qubskin\r\n#form=back.png\r\n");
    state.skin.file_path = folder.filePath("skin/other/other.qsf");
    loader.load_skin();
    EXPECT_EQ(main_window.size(), QSize(30, 20));
    EXPECT_FALSE(main_window.button(qub::Button::Play)->pixmap().isNull());
    EXPECT_FALSE(main_window.seek_bar()->isVisible());
}

// A skin's window, or a place saved for another skin, never stays partly off the screen.
TEST_F(SkinLoaderTest, TheWindowIsMovedInsideTheScreensAvailableArea) {
    // The available geometry of the window's own screen, so the expected places hold on any
    // desktop.
    const QRect work = main_window.screen()->availableGeometry();
    struct Case {
        QPoint from;
        QPoint to;
    };
    const Case cases[] = {
        {work.topLeft() + QPoint(10, 20), work.topLeft() + QPoint(10, 20)}, // inside: stays
        {work.bottomRight() - QPoint(10, 5), work.bottomRight() - QPoint(59, 39)},
        {work.topLeft() - QPoint(100, 50), work.topLeft()},
        {QPoint(work.x() + 30, work.bottom() + 200), QPoint(work.x() + 30, work.bottom() - 39)},
    };
    for (const Case& c : cases) {
        main_window.move(c.from);
        loader.load_skin();
        EXPECT_EQ(main_window.size(), QSize(60, 40));
        EXPECT_EQ(main_window.pos(), c.to) << c.from.x() << "," << c.from.y();
    }
}

TEST(KeptInside, MovesTheLeastThatFitsAndKeepsAnOversizedWindowAtTheTopLeft) {
    // In an 800x600 area, a 300x280 window at y 680 moves up to 600-280 = 320. At x 700 it moves
    // left to 800-300 = 500, and its y of -20 becomes 0. A 900x700 window cannot fit and goes to
    // 0,0.
    const QRect area(0, 0, 800, 600);
    struct Case {
        QRect window;
        QPoint to;
    };
    const Case cases[] = {
        {{100, 100, 300, 280}, {100, 100}},
        {{0, 680, 300, 280}, {0, 320}},   // below the bottom edge
        {{700, -20, 300, 280}, {500, 0}}, // right and above
        {{-50, 10, 900, 700}, {0, 0}},    // larger than the area
    };
    for (const Case& c : cases)
        EXPECT_EQ(qub::kept_inside(c.window, area), c.to);
}

} // namespace
