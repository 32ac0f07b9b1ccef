#include "app/application.h"
#include "app/playlist_default.h"
#include "app/settings_file.h"
#include "common/file_io.h"
#include "tests/support/event_loop.h"
#include "tests/support/program_folder.h"
#include "tests/support/wav_file.h"
#include "tests/system/fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using qub::test::wait_for;

// The whole player in this process, on a copy of the program folder, with a scripted open
// dialog. Message boxes are read and closed as they come up.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{});
        player->set_file_chooser(chooser);
        ASSERT_TRUE(player->start());
        ASSERT_TRUE(player->form1().isVisible());
    }

    // Posts a word and lets the event loop run it; message boxes that open meanwhile are
    // recorded ("text|title") and closed.
    void run_word(const QString& word) {
        run_with_boxes_closed([this, word] { player->mailbox().post(word); });
    }

    void run_with_boxes_closed(const std::function<void()>& act) {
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
        act();
        // A posted word has run once the mailbox's deferral is off (a message box holds the
        // action in an event loop of its own).
        ASSERT_TRUE(wait_for([this] { return !player->mailbox().pending(); }));
        QApplication::processEvents(); // what the action left for the event loop
    }

    qub::test::ProgramFolder folder;
    std::unique_ptr<qub::Application> player;
    qub::test::ChooserRecorder chooser;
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

TEST_F(ApplicationTest, NetworkUpdateAsksFirstAndSaysSoWithoutAnUpdater) {
    QAction* item = player->menus().network_update;
    ASSERT_TRUE(item->isEnabled());
    player->message_box().set_result(7); // the question is answered "no"
    run_with_boxes_closed([item] { item->trigger(); });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("アップデートのためにいったん終了します。"));
    EXPECT_TRUE(messages[0].endsWith("|ネットワーク更新"));
    EXPECT_TRUE(player->form1().isVisible()) << "a no keeps the player";

    ASSERT_TRUE(QFile::remove(folder.file("update")));
    run_with_boxes_closed([item] { item->trigger(); });
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], "アップデーターがありません。|エラー");
    EXPECT_TRUE(player->form1().isVisible());
}

TEST_F(ApplicationTest, ChangingSkinLoadsTheChosenOneAndCancelKeepsTheOld) {
    const QSize default_size = player->form1().size();
    chooser.answer = "";
    run_word("1");
    EXPECT_EQ(chooser.asked, (QStringList{"専用スキンファイル（.qsf）|*.qsf", "スキンを開く"}));
    EXPECT_EQ(player->form1().size(), default_size);

    chooser.answer = folder.file("skin/sample/sample.qsf");
    run_word("1");
    EXPECT_EQ(player->state().skin.file_path, chooser.answer);
    EXPECT_EQ(player->state().skin.file_name, QStringLiteral("sample.qsf"));
    EXPECT_TRUE(player->state().skin.changed_flag);
    EXPECT_NE(player->form1().size(), default_size);
    EXPECT_TRUE(player->form1().isVisible());
    EXPECT_FALSE(player->form2().isVisible());
}

TEST_F(ApplicationTest, InstallingAPackageAddsItsSkinFolderAndKeepsTheCurrentSkin) {
    const QString package =
        QDir(qEnvironmentVariable("QUB_DIST_DIR") + "/..").filePath("sample.qzp");
    ASSERT_TRUE(QFileInfo::exists(package));
    QDir(folder.file("skin/sample")).removeRecursively();
    chooser.answer = package;
    const QString skin_before = player->state().skin.file_path;
    run_word("7");
    EXPECT_TRUE(QFileInfo::exists(folder.file("skin/sample/sample.qsf")));
    EXPECT_EQ(messages, QStringList{"インストール完了。|スキンインストール"});
    EXPECT_EQ(player->state().skin.file_path, skin_before);
}

// The default skin is what every failed skin load falls back to.
TEST_F(ApplicationTest, APackageOfTheDefaultSkinLeavesItAsItWasAndThePlayerStillStarts) {
    const auto before = qub::test::folder_contents(folder.file("skin"));
    chooser.answer = folder.file("default.qzp");
    qub::test::write_zip(chooser.answer, {{"default/", {}, qub::test::ZipItem::Type::Folder},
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
    EXPECT_EQ(player->state().skin.file_name, QStringLiteral("default.qsf"));
}

TEST_F(ApplicationTest, ASecondStartWithoutFilesBringsTheHiddenWindowBack) {
    player->input().hide_to_tray();
    ASSERT_FALSE(player->form1().isVisible());
    qub::test::RunningProgram second(folder.player(), {});
    ASSERT_TRUE(wait_for([&] { return second.process().state() == QProcess::NotRunning; }));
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
    ASSERT_EQ(player->state().playback.play_state, qub::PlayState::Playing);
    EXPECT_EQ(player->state().playback.current_file, song);

    chooser.answer = folder.file("skin/sample/sample.qsf");
    run_word("1");
    EXPECT_EQ(player->state().playback.play_state, qub::PlayState::Playing);
    EXPECT_TRUE(wait_for([this] { return player->form1().speech()->text().contains("song.wav"); }))
        << player->form1().speech()->text().toStdString();

    // "6" with an empty list stops and forgets the file.
    player->form3().store().set_lists({});
    run_word("6");
    EXPECT_EQ(player->state().playback.play_state, qub::PlayState::Stopped);
    EXPECT_TRUE(player->state().playback.current_file.isEmpty());
}

TEST_F(ApplicationTest, TheCharacterTellsTheTimeAndTheDateWithTheSkinsTexts) {
    run_word("2");
    const qub::PlayerState& state = player->state();
    EXPECT_TRUE(state.speech.text.startsWith(state.skin.time_texts[0] + " "));
    EXPECT_TRUE(state.speech.text.endsWith(" " + state.skin.time_texts[1]));
    run_word("3");
    EXPECT_TRUE(state.speech.text.contains(QDate::currentDate().toString("yyyy/MM/dd(")));
    EXPECT_TRUE(wait_for(
        [this] { return player->form1().speech()->text() == player->state().speech.text; }));
}

TEST_F(ApplicationTest, ThePlaylistWordShowsThePlaylistWindow) {
    run_word("GHQ");
    EXPECT_TRUE(player->form3().isVisible());
    player->form3().hide();
}

TEST_F(ApplicationTest, OptionsOpenFromTheMenuAndEveryOptionSurvivesARestart) {
    QAction* item = player->menus().options;
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    qub::Form4& form = player->form4();
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(player->form1().isEnabled());

    // Every option away from its designed state.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11})
        form.findChild<QCheckBox*>(QStringLiteral("Check%1").arg(n))->click();
    for (const char* choice : {"Option2", "Option3(1)", "Option4(1)"})
        form.findChild<QRadioButton*>(choice)->click();
    form.findChild<QScrollBar*>("karaoke_sk")->setValue(120);
    form.findChild<QPushButton*>("Command1")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(player->form1().isEnabled());
    EXPECT_TRUE(player->menus().tune->isChecked());

    player->shutdown();
    player.reset();
    QFile file(folder.file("config.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n");
    ASSERT_GE(lines.size(), 39);
    // Lines 12 to 27.
    EXPECT_EQ(lines.mid(11, 16), (QStringList{"1", "1", "1", "1", "0", "1", "1", "0", "0", "0", "1",
                                              "1", "120", "0", "1", "1"}));

    player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{});
    ASSERT_TRUE(player->start());
    qub::Form4& again = player->form4();
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11})
        EXPECT_EQ(again.checked(qub::Form4::Check(n)), n != 5 && n != 8 && n != 9) << n;
    EXPECT_TRUE(again.findChild<QRadioButton*>("Option2")->isChecked());
    EXPECT_TRUE(again.findChild<QRadioButton*>("Option3(1)")->isChecked());
    EXPECT_TRUE(again.findChild<QRadioButton*>("Option4(1)")->isChecked());
    EXPECT_EQ(again.karaoke_speed(), 120);
    EXPECT_EQ(player->state().options.hour_style, 1);
    EXPECT_EQ(player->state().options.weekday_language, 1);
    EXPECT_EQ(player->state().options.main_shaping_off, 1);
    EXPECT_TRUE(player->menus().tune->isChecked());
}

// An end asked for from outside (SIGTERM, the session's end, the media controls' Quit) while the
// options are open still ends the program's event loop.
TEST_F(ApplicationTest, AnEndAskedForWhileTheOptionsAreOpenEndsTheProgram) {
    player->menus().options->trigger();
    ASSERT_TRUE(player->form4().isVisible());
    QTimer::singleShot(0, player.get(), [this] { player->shutdown(); });
    QTimer guard; // gone with the test, so it never ends a later test's event loop
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0) << "the event loop ran on after the shutdown";
    EXPECT_TRUE(player->shut_down());
    EXPECT_TRUE(QFileInfo::exists(folder.file("config.ini")));
}

TEST_F(ApplicationTest, OptionsDisableTheOpenPlaylistAndBringWindowsBackOnScreen) {
    run_word("GHQ");
    ASSERT_TRUE(player->form3().isVisible());
    player->menus().options->trigger();
    qub::Form4& form = player->form4();
    EXPECT_FALSE(player->form1().isEnabled());
    EXPECT_FALSE(player->form3().isEnabled());

    // "位置を初期化" centres the main window; a minimised playlist window stays where it is.
    player->form1().move(-500, -400);
    player->form3().move(30, 40);
    player->form3().setWindowState(Qt::WindowMinimized);
    form.findChild<QPushButton*>("Command2")->click();
    const QRect screen = player->form1().screen()->geometry();
    const QSize size = player->form1().frameGeometry().size();
    EXPECT_EQ(player->form1().pos(),
              QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2));
    EXPECT_EQ(player->form3().pos(), QPoint(30, 40));

    form.findChild<QPushButton*>("Command1")->click();
    EXPECT_TRUE(player->form1().isEnabled());
    EXPECT_TRUE(player->form3().isEnabled());
    player->form3().hide();
}

// A chosen audio device that is not there: the player says so once, takes device 0 and plays on.
TEST(PlayerMixer, AMissingChosenDeviceIsReportedOnceAndPlaybackGoesOn) {
    qub::test::ProgramFolder folder;
    qub::Settings settings = qub::default_settings({folder.path(), 19200, 15360});
    settings.value(qub::kMixerDeviceLine) = 25;
    ASSERT_TRUE(qub::write_file_atomic(folder.file("config.ini"), qub::encode_settings(settings)));

    QStringList messages;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&messages] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "msgboxF" && w->isVisible()) {
                messages << w->findChild<QLabel*>("Label1")->text() + "|" + w->windowTitle();
                w->hide();
            }
        }
    });
    closer.start(20);
    qub::Application player(folder.path(), qub::CommandLine{});
    ASSERT_TRUE(player.start());
    EXPECT_EQ(messages, QStringList{"選択されたミキサーデバイスを取得できませんでした。|エラー"});
    EXPECT_EQ(player.state().options.mixer_device_index, 0);

    const QString song = folder.file("song.wav");
    ASSERT_TRUE(qub::test::write_silent_wav(song, 3000));
    player.form3().store().set_lists({song});
    player.mailbox().post("6");
    EXPECT_TRUE(wait_for(
        [&player] { return player.state().playback.play_state == qub::PlayState::Playing; }));

    // Device 0 works, so the dialog's volume controls do; no second message comes.
    player.menus().options->trigger();
    EXPECT_TRUE(player.form4().findChild<QSlider*>("Slider1")->isEnabled());
    player.form4().ok();
    player.shutdown();
    EXPECT_EQ(messages.size(), 1);
}

// The player started on a program folder whose default.m3u was saved before.
class PlayerStart : public ::testing::Test {
protected:
    // default.m3u names a.wav, b.wav and c.wav (20 s each); `missing` is not written.
    void start_with_saved_list(const char* missing = nullptr) {
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
            songs << folder.file(name);
            if (qstrcmp(name, missing) != 0) {
                ASSERT_TRUE(qub::test::write_silent_wav(songs.last(), 20000));
            }
        }
        ASSERT_TRUE(qub::save_default_playlist(folder.file("default.m3u"), songs, 2));
        player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{});
        ASSERT_TRUE(player->start());
    }
    // Posts a word and runs the event loop until done() holds (bounded).
    bool run(const QString& word, const std::function<bool()>& done) {
        player->mailbox().post(word);
        return wait_for(done);
    }

    qub::test::ProgramFolder folder;
    QStringList songs;
    std::unique_ptr<qub::Application> player;
};

// A start that reloads the saved playlist: the list can be cleared and saved at once, the knob
// waits for play, the bar's scale fits the reloaded track, and the playlist window follows the
// track changes.
TEST_F(PlayerStart, AReloadedListIsReadyToPlayClearAndSave) {
    start_with_saved_list();
    qub::Application& app = *player;
    qub::Form1& form1 = app.form1();
    qub::Form3& form3 = app.form3();
    ASSERT_EQ(app.state().playback.current_file, songs[0]);
    for (const char* button : {"Command4", "Command8"}) // "全削除", "リスト保存"
        EXPECT_TRUE(form3.findChild<QPushButton*>(button)->isEnabled()) << button;
    EXPECT_FALSE(form1.seek_knob()->isVisible());
    EXPECT_FALSE(form1.seek_bar()->isEnabled());

    ASSERT_TRUE(run("GHQ", [&form3] { return form3.isVisible(); }));
    ASSERT_TRUE(run("MCI_PLAY", [&form1] { return form1.number()->text().startsWith("0:02"); }));
    EXPECT_TRUE(form1.seek_knob()->isVisible());
    EXPECT_TRUE(form1.seek_bar()->isEnabled());
    // Two seconds of twenty: a tenth of the way along the bar (the knob's own width and 16 ms
    // at the end take a little of it), neither thrown to the right nor at a wrong scale.
    const double tenth = 0.1 * form1.seek_bar()->width();
    EXPECT_GT(form1.seek_knob()->x(), 0.8 * tenth);
    EXPECT_LT(form1.seek_knob()->x(), 1.2 * tenth);

    const QListView* list = form3.findChild<QListView*>("List2");
    const auto selected = [list] {
        const QModelIndexList rows = list->selectionModel()->selectedIndexes();
        return rows.size() == 1 ? rows[0].row() : -1;
    };
    EXPECT_TRUE(run("MCI_NEXT", [&] { return selected() == 1; })) << selected();
    EXPECT_TRUE(run("MCI_BACK", [&] { return selected() == 0; })) << selected();

    EXPECT_TRUE(run("MCI_STOP", [&form1] { return !form1.seek_knob()->isVisible(); }));
    EXPECT_FALSE(form1.seek_bar()->isEnabled());
    form3.hide();
}

// A saved list whose first file has gone: play shows the error and moves on to the next entry.
TEST_F(PlayerStart, PlayOfAReloadedEntryThatHasGoneMovesOnToTheNext) {
    start_with_saved_list("a.wav");
    const qub::PlayerState& state = player->state();
    ASSERT_EQ(state.playback.current_file, songs[0]);
    EXPECT_TRUE(run("MCI_PLAY", [&] { return state.playback.current_file == songs[1]; }));
    EXPECT_EQ(state.playback.current_index, 1);
    EXPECT_EQ(state.playback.play_state, qub::PlayState::Playing);
    EXPECT_TRUE(wait_for([this] { return player->form1().number()->text().startsWith("0:01"); }));
}

} // namespace
