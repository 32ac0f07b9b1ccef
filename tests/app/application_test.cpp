#include "app/application.h"
#include "common/file_io.h"
#include "tests/support/program_folder.h"
#include "tests/support/wav_file.h"
#include "tests/system/fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The whole player in this process, on a copy of the program folder, with a scripted open
// dialog. Message boxes are read and closed as they come up.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{});
        player->set_open_dialog(
            [this](const QString& filter, const QString& title, const QString&) {
                dialogs << filter + "|" + title;
                return chosen;
            });
        ASSERT_TRUE(player->start());
        ASSERT_TRUE(player->form1().isVisible());
    }

    // Posts a word and lets the event loop run it; message boxes that open meanwhile are
    // recorded ("text|title") and closed.
    void run_word(const QString& word) {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == "msgboxF" && w->isVisible()) {
                    messages << w->findChild<QLabel*>("Label1")->text() + "|" + w->windowTitle();
                    w->hide();
                }
            }
        });
        closer.start(20);
        player->mailbox().post(word);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 400)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    bool wait_until(const std::function<bool()>& done, int timeout_ms = 15000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < timeout_ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    qub::test::ProgramFolder folder;
    std::unique_ptr<qub::Application> player;
    QString chosen;
    QStringList dialogs;
    QStringList messages;
};

TEST_F(ApplicationTest, SkinVersionAndPlayerVersionShowTheirBoxes) {
    run_word("5");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("|スキンのバージョン"));
    EXPECT_FALSE(messages[0].startsWith("|")) << "the default skin has a version text";
    run_word("4");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].endsWith("|本体のバージョン"));
}

TEST_F(ApplicationTest, ChangingSkinLoadsTheChosenOneAndCancelKeepsTheOld) {
    const QSize default_size = player->form1().size();
    chosen = "";
    run_word("1");
    EXPECT_EQ(dialogs, QStringList{"専用スキンファイル（.qsf）|*.qsf|スキンを開く"});
    EXPECT_EQ(player->form1().size(), default_size);

    chosen = folder.file("skin/sample/sample.qsf");
    run_word("1");
    EXPECT_EQ(player->state().skin_file_path, chosen);
    EXPECT_EQ(player->state().skin_file_name, QStringLiteral("sample.qsf"));
    EXPECT_EQ(player->state().skin_changed_flag, 1);
    EXPECT_NE(player->form1().size(), default_size);
    EXPECT_TRUE(player->form1().isVisible());
    EXPECT_FALSE(player->form2().isVisible());
}

TEST_F(ApplicationTest, InstallingAPackageAddsItsSkinFolderAndKeepsTheCurrentSkin) {
    const QString package =
        QDir(qEnvironmentVariable("QUB_DIST_DIR") + "/..").filePath("sample.qzp");
    ASSERT_TRUE(QFileInfo::exists(package));
    QDir(folder.file("skin/sample")).removeRecursively();
    chosen = package;
    const QString skin_before = player->state().skin_file_path;
    run_word("7");
    EXPECT_TRUE(QFileInfo::exists(folder.file("skin/sample/sample.qsf")));
    EXPECT_EQ(messages, QStringList{"インストール完了。|スキンインストール"});
    EXPECT_EQ(player->state().skin_file_path, skin_before);
}

// The default skin is what every failed skin load falls back to.
TEST_F(ApplicationTest, APackageOfTheDefaultSkinLeavesItAsItWasAndThePlayerStillStarts) {
    const auto before = qub::test::folder_contents(folder.file("skin"));
    chosen = folder.file("default.qzp");
    qub::test::write_zip(chosen, {{"default/", {}, qub::test::ZipItem::Type::Folder},
                                  {"default/default.qsf", "not a skin"},
                                  {"default/new.bmp", "new"}});
    run_word("7");
    EXPECT_EQ(messages, QStringList{"インストールに失敗しました。|スキンインストール"});
    EXPECT_EQ(qub::test::folder_contents(folder.file("skin")), before);

    player.reset();
    player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{});
    ASSERT_TRUE(player->start());
    EXPECT_TRUE(player->form1().isVisible());
    EXPECT_FALSE(player->form2().isVisible());
    EXPECT_EQ(player->state().skin_file_name, QStringLiteral("default.qsf"));
}

TEST_F(ApplicationTest, ASecondStartWithoutFilesBringsTheHiddenWindowBack) {
    player->input().hide_to_tray();
    ASSERT_FALSE(player->form1().isVisible());
    qub::test::RunningProgram second(folder.player(), {});
    ASSERT_TRUE(wait_until([&] { return second.process().state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_FALSE(second.log().contains("main window shown"));
    EXPECT_TRUE(player->form1().isVisible());
    EXPECT_EQ(player->menus().minimise->text(), QStringLiteral("最小化(&M)"));
}

TEST_F(ApplicationTest, PlaybackGoesOnAcrossASkinChange) {
    const QString song = folder.file("song.wav");
    ASSERT_TRUE(qub::test::write_silent_wav(song, 6000));
    // The playlist window applies a one-entry list: "6" loads and plays it.
    player->form3().store().set_lists({song});
    run_word("6");
    ASSERT_EQ(player->state().play_state, qub::kPlayPlaying);
    EXPECT_EQ(player->state().current_file, song);

    chosen = folder.file("skin/sample/sample.qsf");
    run_word("1");
    EXPECT_EQ(player->state().play_state, qub::kPlayPlaying);
    EXPECT_TRUE(wait_until([this] {
        return player->form1().speech()->text().contains("song.wav");
    })) << player->form1().speech()->text().toStdString();

    // "6" with an empty list stops and forgets the file.
    player->form3().store().set_lists({});
    run_word("6");
    EXPECT_EQ(player->state().play_state, qub::kPlayStopped);
    EXPECT_TRUE(player->state().current_file.isEmpty());
}

TEST_F(ApplicationTest, TheCharacterTellsTheTimeAndTheDateWithTheSkinsTexts) {
    run_word("2");
    const qub::PlayerState& state = player->state();
    EXPECT_TRUE(state.speech_text.startsWith(state.time_texts[0] + " "));
    EXPECT_TRUE(state.speech_text.endsWith(" " + state.time_texts[1]));
    run_word("3");
    EXPECT_TRUE(state.speech_text.contains(QDate::currentDate().toString("yyyy/MM/dd(")));
    EXPECT_TRUE(wait_until(
        [this] { return player->form1().speech()->text() == player->state().speech_text; }));
}

TEST_F(ApplicationTest, ThePlaylistWordShowsThePlaylistWindow) {
    run_word("GHQ");
    EXPECT_TRUE(player->form3().isVisible());
    player->form3().hide();
}

} // namespace
