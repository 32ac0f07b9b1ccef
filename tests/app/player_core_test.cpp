/*
 * Tests PlayerCore on stepped time with a scripted engine, recording views and fake windows, all
 * built in a temporary program folder. SetUp writes two minimal skins, points the state at the
 * default one, wires the intake port back to the core and loads the skin once. Each test then
 * drives the core with words posted to its mailbox through run_word, or with direct start-up
 * calls. Afterwards it checks the state, the engine's open path, position and calls, the views and
 * the recorded message boxes. A skin change shows up as a second shaping on the counting skin
 * window.
 */
#include "app/core/player_core.h"
#include "common/dialogs.h"
#include "common/file_io.h"
#include "common/text_codec.h"
#include "tests/support/fake_system_clock.h"
#include "tests/support/navigation_rig.h"
#include "tests/support/print_qstring.h"
#include "tests/support/recording_ports.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted_engine.h"
#include "tests/support/scripted_random.h"
#include "tests/support/stepping_time.h"
#include "time/clock_commands.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qub {
namespace {

using namespace Qt::StringLiterals;

// The windows of a skin load, taking every picture and counting the shapings.
class AcceptingSkinWindow final : public SkinWindow {
public:
    void reset_controls() override {}
    bool set_background(const QString&) override { return true; }
    bool set_window_icon(const QString&) override { return true; }
    void install_font(const QString&) override {}
    bool set_repeat_button(const QPoint&, const std::array<QString, 6>&) override { return true; }
    bool set_seek_bar(const QPoint&, const QString&, const QString&, const QString&) override {
        return true;
    }
    bool set_window_button(WindowButton, const QPoint&, const QString&, const QString&) override {
        return true;
    }
    bool set_face_pictures(const QStringList&) override { return true; }
    bool set_transport_pictures(const std::array<QString, 16>&) override { return true; }
    void place_transport_buttons(const std::array<QPoint, 8>&) override {}
    void set_speech_area(const QRect&, const QColor&, double) override {}
    void set_number_display(const QRect&, const QColor&, const QString&, double) override {}
    void set_face_position(const QPoint&) override {}
    void add_touch_area(const QRect&) override {}
    void set_number_text(const QString&) override {}
    void log(const QString&) override {}
    void set_log_red() override {}
    void set_load_failed() override {}
    void show_message(const QString&, int, const QString&) override {}
    void let_events_run() override {}
    // Counts the loading windows shown, so a skin change can be told apart from the first load,
    // which shows none.
    void show_loading_window() override { ++loading_shown; }
    void refresh_movie_window() override {}
    // SetUp expects 1 after the first load, and each later skin change adds one more.
    void shape_and_show() override { ++shaped; }
    void end_program() override {}

    int loading_shown = 0;
    int shaped = 0;
};

class ShownFace final : public FaceView {
public:
    void show_face_picture(int number) override { picture = number; }
    void show_frame_file(const QString&) override {}
    void forget_frames() override {}
    // Stays -1 until the core shows a face picture.
    int picture = -1;
};

// The speech as shown, all at once ("文章を一瞬で表示する" on).
class ShownSpeech final : public SpeechView, public SpeechPort {
public:
    // Keeps only the latest line, overwriting the one before, so tests compare the whole last
    // utterance.
    void show_speech(const QString& shown) override { line = shown; }
    bool instant() const override { return true; }
    void delete_scratch() override {}
    QString line;
};

// The dialogs answered from a script, the message boxes written down as "text|title".
class ScriptedDialogs final : public Dialogs {
public:
    // Every box is answered yes, so any question the core asks goes ahead; e.g. the version word
    // records "Ver2.00 べつ|スキンのバージョン".
    int message_box(const QString& text, int, const QString& title) override {
        boxes << text + u'|' + title;
        return kAnswerYes;
    }
    // Records the filter but returns the scripted file whatever was asked for, so a test sets the
    // file before posting the word.
    QString open_file_at(const QString& filter, const QString&, const QString&,
                         const QStringList&) override {
        asked << filter;
        return file;
    }
    QStringList open_files(const QString& filter, const QString&) override {
        asked << filter;
        return files;
    }
    QString choose_folder(const QString&) override { return {}; }

    QStringList boxes;
    QStringList asked;
    QString file;
    QStringList files;
};

// A load of the intake goes to the core's transport, as the playlist window's host does it.
class CoreIntakePort final : public IntakePort {
public:
    bool extension_filter_on() const override { return false; }
    // Dereferences core, so SetUp must set it before the first load reaches this port.
    void load_current_file() override { core->transport().load_current_file(); }
    void install_skin_package(const QString&) override {}
    void change_skin(const QString&) override {}
    void open_zip(const QString&, std::function<void()>) override {}
    void turn_auto_play_on() override {}
    PlayerCore* core = nullptr;
};

class FixedClockWords final : public ClockWordsPort {
public:
    // A fixed minute of 45 lets the time word's line be checked for "45".
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 14), QTime(13, 45)); }
};

// The core on stepped time and a scripted engine, with recorders for every window, in a
// program folder holding a default skin and a second one.
class PlayerCoreTest : public ::testing::Test {
protected:
    // The order matters: the file path and the intake's core must be set before load_skin, which
    // must shape the window exactly once.
    void SetUp() override {
        state.program.places = FilePlaces(folder.path());
        // Both skins are CP932 with CRLF and name a back.png that is never written; the skin
        // window accepts any background, so they still load.
        write(u"skin/default/default.qsf"_s, u"#qubskin\r\n#form=back.png\r\n"_s);
        write(u"skin/other/other.qsf"_s, u"#qubskin\r\n#form=back.png\r\n"_s);
        state.skin.file_path = folder.filePath(u"skin/default/default.qsf"_s);
        intake.core = &core;
        core.loader().load_skin();
        ASSERT_EQ(window.shaped, 1);
    }

    void write(const QString& name, const QString& text) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder.filePath(name)).path()));
        ASSERT_TRUE(write_file_atomic(folder.filePath(name), encode_cp932(text)));
    }

    // Writes an empty file so the path exists, and scripts its length in the engine; e.g. 4000 ms
    // shows as "0:00/0:04".
    QString media(const QString& name, qint64 length_ms) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(write_file_atomic(path, {}));
        engine->script(path, length_ms);
        return path;
    }

    // Posts the word; nothing runs until the mailbox's deferral has passed.
    void run_word(const QString& word) {
        // The word must still be pending right after posting and done after one millisecond, which
        // proves it runs deferred and not inline.
        core.mailbox().post(word);
        ASSERT_TRUE(core.mailbox().pending()) << qPrintable(word);
        time.advance(1);
        ASSERT_FALSE(core.mailbox().pending()) << qPrintable(word);
    }

    QTemporaryDir folder;
    PlayerState state;
    test::SteppingTime time;
    test::FakeSystemClock clock;
    test::ScriptedRandom random;
    // Members are built in declaration order, so the raw engine pointer is taken before the unique
    // pointer is moved into the core.
    std::unique_ptr<test::ScriptedEngine> owned_engine =
        std::make_unique<test::ScriptedEngine>(time);
    test::ScriptedEngine* engine = owned_engine.get();
    test::RecordingView transport_view;
    test::RecordingTrackView track_view;
    test::RecordingSeekView seek_view;
    test::RecordingPorts ports{state, transport_view};
    ShownFace face;
    ShownSpeech speech;
    AcceptingSkinWindow window;
    CoreIntakePort intake;
    FixedClockWords clock_words;
    ScriptedDialogs dialogs;
    // Declared last so every member it refers to is built before it and outlives it.
    PlayerCore core{state,
                    {time, clock, random, std::move(owned_engine)},
                    {.views = {transport_view, track_view, seek_view},
                     .face = face,
                     .speech = speech,
                     .speech_port = speech,
                     .skin = window,
                     .load = ports,
                     .playlist = ports,
                     .tags = ports,
                     .lyrics = ports,
                     .movie = ports,
                     .intake = intake,
                     .clock_words = clock_words,
                     .dialogs = dialogs}};
};

// A session of words from the menus, each run on stepped time: files opened, played, skipped
// and stopped, the time said, the skin changed and its version shown.
TEST_F(PlayerCoreTest, TheCoresWordsRunTheirPartsOnSteppedTime) {
    // The word asks for files, applies both to the playlist and opens the first without playing
    // it.
    dialogs.files = {media(u"a.wav"_s, 5000), media(u"b.wav"_s, 5000)};
    run_word(u"oppfile"_s);
    EXPECT_EQ(core.playlist().applied(), dialogs.files);
    EXPECT_EQ(state.playback.current_file, dialogs.files[0]);
    EXPECT_EQ(engine->open_path(), dialogs.files[0]);

    run_word(u"MCI_PLAY"_s);
    EXPECT_TRUE(engine->playing());
    EXPECT_EQ(state.playback.play_state, PlayState::Playing);
    // One second of stepped time moves the scripted position at least 1000 ms.
    time.advance(1000);
    EXPECT_GE(engine->position_ms(), 1000);

    // Skipping opens the second file and keeps it playing.
    run_word(u"MCI_NEXT"_s);
    EXPECT_EQ(state.playback.current_file, dialogs.files[1]);
    EXPECT_TRUE(engine->playing());

    run_word(u"MCI_STOP"_s);
    EXPECT_FALSE(engine->playing());
    EXPECT_EQ(state.playback.play_state, PlayState::Stopped);

    // The clock text is framed by the skin's two time texts, with the fixed 13:45 inside.
    state.skin.time_texts = {u"今は"_s, u"だよ"_s};
    run_word(u"2"_s);
    EXPECT_TRUE(speech.line.startsWith(u"今は"_s)) << qPrintable(speech.line);
    EXPECT_TRUE(speech.line.endsWith(u"だよ"_s)) << qPrintable(speech.line);
    EXPECT_TRUE(speech.line.contains(u"45"_s)) << qPrintable(speech.line);

    dialogs.file = folder.filePath(u"skin/other/other.qsf"_s);
    // The other skin is picked, which shows the loading window once and shapes again, 2 with the
    // SetUp load.
    run_word(u"1"_s);
    EXPECT_EQ(window.loading_shown, 1);
    EXPECT_EQ(window.shaped, 2);
    EXPECT_EQ(state.skin.file_name, u"other.qsf"_s);
    EXPECT_TRUE(state.skin.changed_flag);

    state.skin.version_text = u"Ver2.00 べつ"_s;
    // The version word shows the skin's version text in a box titled with the version caption.
    run_word(u"5"_s);
    EXPECT_EQ(dialogs.boxes, QStringList{u"Ver2.00 べつ|スキンのバージョン"_s});
}

// The start-up: the last run's file is loaded and not played, and its name is said once the
// main window shows; a saved playlist takes the last file's place.
TEST_F(PlayerCoreTest, TheStartUpLoadsTheLastFileOrTheSavedListAndSaysItsName) {
    state.playback.current_file = media(u"last.wav"_s, 4000);
    state.playback.current_file_name = u"last.wav"_s;
    // The last file is opened but left stopped; its 4000 ms length gives "0:00/0:04".
    core.reopen_last_file();
    EXPECT_EQ(engine->open_path(), state.playback.current_file);
    EXPECT_FALSE(engine->playing());
    EXPECT_EQ(state.playback.play_state, PlayState::Stopped);
    EXPECT_EQ(transport_view.time_display, u"0:00/0:04"_s);
    // The name is only said later, once main_window_shown is called.
    EXPECT_TRUE(speech.line.isEmpty()) << "nothing is said while the main window is hidden";

    // No playlist file exists yet, so the reload leaves the last file open.
    core.reload_playlist(folder.filePath(u"default.m3u"_s)); // none saved: the last file stays
    EXPECT_EQ(engine->open_path(), state.playback.current_file);

    const QString first = media(u"first.wav"_s, 3000);
    const QString second = media(u"second.wav"_s, 3000);
    // One path per CRLF line, CP932 encoded, as the core reads saved playlists.
    ASSERT_TRUE(write_file_atomic(folder.filePath(u"default.m3u"_s),
                                  encode_cp932(QString(first + u"\r\n"_s + second + u"\r\n"_s))));
    // The saved list replaces the last file; its first entry is opened and not played, and the
    // clear-all and save buttons come on.
    core.reload_playlist(folder.filePath(u"default.m3u"_s));
    EXPECT_EQ(core.playlist().applied(), (QStringList{first, second}));
    EXPECT_TRUE(core.playlist().buttons().clear_all);
    EXPECT_TRUE(core.playlist().buttons().save);
    EXPECT_EQ(state.playback.current_file, first);
    EXPECT_EQ(engine->open_path(), first);
    EXPECT_FALSE(engine->playing());
    EXPECT_EQ(transport_view.time_display, u"0:00/0:03"_s);

    // Showing the window says the current file's name and still does not start playback.
    core.main_window_shown();
    EXPECT_EQ(speech.line, u"first.wav"_s);
    EXPECT_FALSE(engine->playing());
}

// A skin changed while a track played: once the new skin's window shows, the track plays on
// from where it was, with the play line and no new load.
TEST_F(PlayerCoreTest, ATrackPlayingThroughASkinChangePlaysOnWithoutALoad) {
    dialogs.files = {media(u"song.wav"_s, 10000)};
    run_word(u"oppfile"_s);
    run_word(u"MCI_PLAY"_s);
    time.advance(2000);
    const qint64 before = engine->position_ms();
    const QString opened = engine->open_path();
    speech.line.clear();

    dialogs.file = folder.filePath(u"skin/other/other.qsf"_s);
    run_word(u"1"_s);
    ASSERT_TRUE(state.skin.changed_flag);
    // The engine's call count is taken before the window shows; an equal count afterwards proves
    // the core sent no device command.
    const qsizetype sent = engine->calls().size();
    core.main_window_shown(); // the new skin's window is up
    EXPECT_EQ(engine->calls().size(), sent) << "no device command";
    EXPECT_EQ(state.playback.play_state, PlayState::Playing);
    EXPECT_TRUE(engine->playing());
    EXPECT_GE(engine->position_ms(), before);
    EXPECT_EQ(engine->open_path(), opened);
    // The play line is the quoted file name followed by the skin's play event text.
    EXPECT_EQ(speech.line, u"\"song.wav\""_s + state.skin.event_texts[kEventPlay]);
}

} // namespace
} // namespace qub
