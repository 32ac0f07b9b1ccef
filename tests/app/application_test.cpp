#include "app/application.h"
#include "app/core/playlist_default.h"
#include "app/settings/settings_file.h"
#include "common/file_io.h"
#include "skin/random_source.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_system_clock.h"
#include "tests/support/program_folder.h"
#include "tests/support/scripted_engine.h"
#include "tests/support/stepping_time.h"
#include "tests/support/system_fixture.h"
#include "tests/support/wav_file.h"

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
#include <set>

namespace {

using qub::test::wait_for;

// The whole player in this process, on a copy of the program folder, with a scripted open
// dialog. Message boxes are read and closed as they come up.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{},
                                                    qub::real_player_services(), &chooser);
        ASSERT_TRUE(player->start());
        ASSERT_TRUE(player->main_window().isVisible());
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
                if (w->objectName() == "MessageBox" && w->isVisible()) {
                    messages << w->findChild<QLabel*>("text")->text() + "|" + w->windowTitle();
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
    EXPECT_TRUE(player->main_window().isVisible()) << "a no keeps the player";

    ASSERT_TRUE(QFile::remove(folder.file("update")));
    run_with_boxes_closed([item] { item->trigger(); });
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], "アップデーターがありません。|エラー");
    EXPECT_TRUE(player->main_window().isVisible());
}

TEST_F(ApplicationTest, ChangingSkinLoadsTheChosenOneAndCancelKeepsTheOld) {
    const QSize default_size = player->main_window().size();
    chooser.answer = "";
    run_word("1");
    EXPECT_EQ(chooser.asked, (QStringList{"専用スキンファイル（.qsf）|*.qsf", "スキンを開く"}));
    EXPECT_EQ(player->main_window().size(), default_size);

    chooser.answer = folder.file("skin/sample/sample.qsf");
    run_word("1");
    EXPECT_EQ(player->state().skin.file_path, chooser.answer);
    EXPECT_EQ(player->state().skin.file_name, QStringLiteral("sample.qsf"));
    EXPECT_TRUE(player->state().skin.changed_flag);
    EXPECT_NE(player->main_window().size(), default_size);
    EXPECT_TRUE(player->main_window().isVisible());
    EXPECT_FALSE(player->loading_window().isVisible());
}

// A skin file opened with the player (the command line, as the desktop hands it over) becomes
// its skin and never a track.
TEST_F(ApplicationTest, ASkinFileOpenedWithThePlayerBecomesItsSkin) {
    const QSize default_size = player->main_window().size();
    const QString skin = folder.file("skin/sample/sample.qsf");
    player->state().program.command_line_files = {skin};
    run_word("32");
    EXPECT_EQ(player->state().skin.file_path, skin);
    EXPECT_NE(player->main_window().size(), default_size);
    EXPECT_TRUE(player->main_window().isVisible());
    EXPECT_TRUE(player->state().playback.current_file.isEmpty());
    EXPECT_EQ(messages, QStringList());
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
    player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{},
                                                qub::real_player_services());
    ASSERT_TRUE(player->start());
    EXPECT_TRUE(player->main_window().isVisible());
    EXPECT_FALSE(player->loading_window().isVisible());
    EXPECT_EQ(player->state().skin.file_name, QStringLiteral("default.qsf"));
}

TEST_F(ApplicationTest, ASecondStartWithoutFilesBringsTheHiddenWindowBack) {
    player->input().hide_to_tray();
    ASSERT_FALSE(player->main_window().isVisible());
    qub::test::RunningProgram second(folder.player(), {});
    ASSERT_TRUE(wait_for([&] { return second.process().state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_FALSE(second.log().contains("main window shown"));
    EXPECT_TRUE(player->main_window().isVisible());
    EXPECT_EQ(player->menus().minimise->text(), QStringLiteral("最小化(&M)"));
}

TEST_F(ApplicationTest, PlaybackGoesOnAcrossASkinChange) {
    const QString song = folder.file("song.wav");
    ASSERT_TRUE(qub::test::write_silent_wav(song, 6000));
    // The playlist window applies a one-entry list: "6" loads and plays it.
    player->playlist_window().store().set_lists({song});
    run_word("6");
    ASSERT_EQ(player->state().playback.play_state, qub::PlayState::Playing);
    EXPECT_EQ(player->state().playback.current_file, song);

    chooser.answer = folder.file("skin/sample/sample.qsf");
    run_word("1");
    EXPECT_EQ(player->state().playback.play_state, qub::PlayState::Playing);
    EXPECT_TRUE(wait_for([this] {
        return player->main_window().speech()->text().contains("song.wav");
    })) << player->main_window().speech()->text().toStdString();

    // "6" with an empty list stops and forgets the file.
    player->playlist_window().store().set_lists({});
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
        [this] { return player->main_window().speech()->text() == player->state().speech.text; }));
}

TEST_F(ApplicationTest, ThePlaylistWordShowsThePlaylistWindow) {
    run_word("GHQ");
    EXPECT_TRUE(player->playlist_window().isVisible());
    player->playlist_window().hide();
}

TEST_F(ApplicationTest, OptionsOpenFromTheMenuAndEveryOptionSurvivesARestart) {
    QAction* item = player->menus().options;
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    qub::OptionsDialog& form = player->options_dialog();
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(player->main_window().isEnabled());

    // Every option away from its designed state.
    const char* const boxes[] = {
        "always_on_top",    "auto_play",         "repeat",           "text_at_once", "keep_aspect",
        "main_shaping_off", "movie_shaping_off", "extension_filter", "smoothing",    "karaoke_off"};
    const std::set<std::string> designed_on = {"keep_aspect", "extension_filter", "smoothing"};
    for (const char* box : boxes)
        form.findChild<QCheckBox*>(box)->click();
    const char* const choices[] = {"repeat_all", "weekdays_japanese", "clock_12_hour"};
    for (const char* choice : choices)
        form.findChild<QRadioButton*>(choice)->click();
    form.findChild<QScrollBar*>("karaoke_speed")->setValue(120);
    form.findChild<QPushButton*>("ok")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(player->main_window().isEnabled());
    EXPECT_TRUE(player->menus().always_on_top->isChecked());

    player->shutdown();
    player.reset();
    QFile file(folder.file("config.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n");
    ASSERT_GE(lines.size(), 39);
    // Lines 12 to 27.
    EXPECT_EQ(lines.mid(11, 16), (QStringList{"1", "1", "1", "1", "0", "1", "1", "0", "0", "0", "1",
                                              "1", "120", "0", "1", "1"}));

    player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{},
                                                qub::real_player_services());
    ASSERT_TRUE(player->start());
    EXPECT_TRUE(player->state().options.shaping.main_off) << "in force from this start";
    EXPECT_TRUE(player->menus().always_on_top->isChecked());
    player->menus().options->trigger();
    qub::OptionsDialog& again = player->options_dialog();
    for (const char* box : boxes)
        EXPECT_NE(again.findChild<QCheckBox*>(box)->isChecked(), designed_on.count(box) > 0) << box;
    for (const char* choice : choices)
        EXPECT_TRUE(again.findChild<QRadioButton*>(choice)->isChecked()) << choice;
    EXPECT_EQ(again.findChild<QScrollBar*>("karaoke_speed")->value(), 120);
    again.ok();
}

// An end asked for from outside (SIGTERM, the session's end, the media controls' Quit) while the
// options are open still ends the program's event loop.
TEST_F(ApplicationTest, AnEndAskedForWhileTheOptionsAreOpenEndsTheProgram) {
    player->menus().options->trigger();
    ASSERT_TRUE(player->options_dialog().isVisible());
    QTimer::singleShot(0, &player->main_window(), [this] { player->shutdown(); });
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
    ASSERT_TRUE(player->playlist_window().isVisible());
    player->menus().options->trigger();
    qub::OptionsDialog& form = player->options_dialog();
    EXPECT_FALSE(player->main_window().isEnabled());
    EXPECT_FALSE(player->playlist_window().isEnabled());

    // "位置を初期化" centres the main window; a minimised playlist window stays where it is.
    player->main_window().move(-500, -400);
    player->playlist_window().move(30, 40);
    player->playlist_window().setWindowState(Qt::WindowMinimized);
    form.findChild<QPushButton*>("reset_places")->click();
    const QRect screen = player->main_window().screen()->geometry();
    const QSize size = player->main_window().frameGeometry().size();
    EXPECT_EQ(player->main_window().pos(),
              QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2));
    EXPECT_EQ(player->playlist_window().pos(), QPoint(30, 40));

    form.findChild<QPushButton*>("ok")->click();
    EXPECT_TRUE(player->main_window().isEnabled());
    EXPECT_TRUE(player->playlist_window().isEnabled());
    player->playlist_window().hide();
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
            if (w->objectName() == "MessageBox" && w->isVisible()) {
                messages << w->findChild<QLabel*>("text")->text() + "|" + w->windowTitle();
                w->hide();
            }
        }
    });
    closer.start(20);
    qub::Application player(folder.path(), qub::CommandLine{}, qub::real_player_services());
    ASSERT_TRUE(player.start());
    EXPECT_EQ(messages, QStringList{"選択されたミキサーデバイスを取得できませんでした。|エラー"});
    EXPECT_EQ(player.state().options.mixer_device_index, 0);

    const QString song = folder.file("song.wav");
    ASSERT_TRUE(qub::test::write_silent_wav(song, 3000));
    player.playlist_window().store().set_lists({song});
    player.mailbox().post("6");
    EXPECT_TRUE(wait_for(
        [&player] { return player.state().playback.play_state == qub::PlayState::Playing; }));

    // Device 0 works, so the dialog's volume controls do; no second message comes.
    player.menus().options->trigger();
    EXPECT_TRUE(player.options_dialog().findChild<QSlider*>("volume")->isEnabled());
    player.options_dialog().ok();
    player.shutdown();
    EXPECT_EQ(messages.size(), 1);
}

// The player started on a program folder whose default.m3u was saved before, on the scripted
// engine and stepped time: its files play as the script says, and time moves only when the
// test moves it.
class PlayerStart : public ::testing::Test {
protected:
    // default.m3u names a.wav, b.wav and c.wav (20 s each); `missing` is not there.
    void start_with_saved_list(const char* missing = nullptr) {
        auto engine = std::make_unique<qub::test::ScriptedEngine>(time);
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
            songs << folder.file(name);
            if (qstrcmp(name, missing) != 0) {
                ASSERT_TRUE(qub::write_file_atomic(songs.last(), "RIFF"));
                engine->script(songs.last(), 20000);
            }
        }
        ASSERT_TRUE(qub::save_default_playlist(folder.file("default.m3u"), songs, 2));
        player = std::make_unique<qub::Application>(
            folder.path(), qub::CommandLine{},
            qub::PlayerCore::Services{time, clock, qub::system_random(), std::move(engine)});
        ASSERT_TRUE(player->start());
    }
    // Moves time on in steps of 100 ms, events running between them, until done() holds (a
    // minute of stepped time at most).
    bool step_until(const std::function<bool()>& done) {
        for (int step = 0; step < 600 && !done(); ++step) {
            time.advance(100);
            QCoreApplication::processEvents();
        }
        return done();
    }
    // Posts a word and steps time until done() holds.
    bool run(const QString& word, const std::function<bool()>& done) {
        player->mailbox().post(word);
        return step_until(done);
    }

    qub::test::ProgramFolder folder;
    qub::test::SteppingTime time;
    qub::test::FakeSystemClock clock;
    QStringList songs;
    std::unique_ptr<qub::Application> player;
};

// A start that reloads the saved playlist: the list can be cleared and saved at once, the knob
// waits for play, the bar's scale fits the reloaded track, and the playlist window follows the
// track changes.
TEST_F(PlayerStart, AReloadedListIsReadyToPlayClearAndSave) {
    start_with_saved_list();
    qub::Application& app = *player;
    qub::MainWindow& main_window = app.main_window();
    qub::PlaylistWindow& playlist_window = app.playlist_window();
    ASSERT_EQ(app.state().playback.current_file, songs[0]);
    for (const char* button : {"clear_all", "save_list"}) // "全削除", "リスト保存"
        EXPECT_TRUE(playlist_window.findChild<QPushButton*>(button)->isEnabled()) << button;
    EXPECT_FALSE(main_window.seek_knob()->isVisible());
    EXPECT_FALSE(main_window.seek_bar()->isEnabled());

    ASSERT_TRUE(run("GHQ", [&playlist_window] { return playlist_window.isVisible(); }));
    ASSERT_TRUE(run("MCI_PLAY",
                    [&main_window] { return main_window.number()->text().startsWith("0:02"); }));
    EXPECT_TRUE(main_window.seek_knob()->isVisible());
    EXPECT_TRUE(main_window.seek_bar()->isEnabled());
    // Two seconds of twenty: a tenth of the way along the bar (the knob's own width and 16 ms
    // at the end take a little of it), neither thrown to the right nor at a wrong scale.
    const double tenth = 0.1 * main_window.seek_bar()->width();
    EXPECT_GT(main_window.seek_knob()->x(), 0.8 * tenth);
    EXPECT_LT(main_window.seek_knob()->x(), 1.2 * tenth);

    const QListView* list = playlist_window.findChild<QListView*>("list");
    const auto selected = [list] {
        const QModelIndexList rows = list->selectionModel()->selectedIndexes();
        return rows.size() == 1 ? rows[0].row() : -1;
    };
    EXPECT_TRUE(run("MCI_NEXT", [&] { return selected() == 1; })) << selected();
    EXPECT_TRUE(run("MCI_BACK", [&] { return selected() == 0; })) << selected();

    EXPECT_TRUE(run("MCI_STOP", [&main_window] { return !main_window.seek_knob()->isVisible(); }));
    EXPECT_FALSE(main_window.seek_bar()->isEnabled());
    playlist_window.hide();
}

// A saved list whose first file has gone: play shows the error and moves on to the next entry.
TEST_F(PlayerStart, PlayOfAReloadedEntryThatHasGoneMovesOnToTheNext) {
    start_with_saved_list("a.wav");
    const qub::PlayerState& state = player->state();
    ASSERT_EQ(state.playback.current_file, songs[0]);
    EXPECT_TRUE(run("MCI_PLAY", [&] { return state.playback.current_file == songs[1]; }));
    EXPECT_EQ(state.playback.current_index, 1);
    EXPECT_EQ(state.playback.play_state, qub::PlayState::Playing);
    EXPECT_TRUE(
        step_until([this] { return player->main_window().number()->text().startsWith("0:01"); }));
}

} // namespace
