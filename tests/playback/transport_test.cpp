// The transport's state table, row by row, on a scripted engine with stepped time.
#include "common/text_util.h"
#include "playback/transport.h"
#include "tests/support/recording_ports.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted_engine.h"

#include <QFile>
#include <gtest/gtest.h>

namespace qub::test {
namespace {

using namespace Qt::StringLiterals;
using Button = TransportView::Button;

class TransportTable : public ::testing::Test {
protected:
    void SetUp() override {
        state().program.places = qub::FilePlaces(player.folder.path());
        use_test_skin(state());
        tone = player.add(u"tone.wav"_s, 1500);
    }

    PlayerState& state() { return player.state; }
    qint64 position() { return player.position(); }
    bool playing() const { return player.engine.playing(); }
    // What a file intake does before load_current_file: the file, and its name to be said while
    // loading.
    void load(const QString& path) {
        state().playback.current_file = path;
        state().playback.current_file_name = file_name_part(path);
        transport.load_current_file();
    }
    void load_and_play(const QString& path) {
        load(path);
        ASSERT_EQ(state().playback.track_length, 1500);
        transport.play_release(Qt::LeftButton);
        ASSERT_EQ(state().playback.play_state, PlayState::Playing);
        player.time.advance(400);
        ASSERT_EQ(position(), 400);
    }
    // A file that is there but cannot be opened.
    QString unreadable() {
        const QString path = player.folder.filePath(u"empty.mp3"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    ScriptedPlayer player;
    RecordingView view;
    RecordingPorts record{player.state, view};
    Transport transport{
        player.ops, player.transport_state(), view, player.time, record.ports(), record, record};
    QString tone;
};

// A leftover temp.dat sits in the folder beforehand; a successful load deletes it, as checked
// below.
TEST_F(TransportTable, LoadSucceedsStoppedSayingTheFileName) {
    QFile stale(player.folder.filePath(u"temp.dat"_s));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    // Both indexes start nonzero so the test shows that a single-file load sets them back to 0.
    state().playback.playlist_last_index = 4;
    state().playback.current_index = 3;
    load(tone);
    EXPECT_FALSE(QFile::exists(player.folder.filePath(u"temp.dat"_s)));
    EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
    EXPECT_EQ(state().playback.track_length, 1500);
    // 1500 ms of length is shown in whole seconds as 0:01, with the position at 0:00.
    EXPECT_EQ(view.time_display, u"0:00/0:01"_s);
    EXPECT_EQ(view.speech_label, u"tone.wav"_s);
    EXPECT_EQ(view.face_clears, 1);
    EXPECT_EQ(state().playback.current_index, 0);
    EXPECT_EQ(state().playback.playlist_last_index, 0); // a single file empties the playlist
    EXPECT_EQ(record.count("enter_single_file_mode"), 1);
    EXPECT_EQ(record.count("no_picture"), 1);
    EXPECT_EQ(record.count("reset_seek_bar"), 1);
    EXPECT_EQ(record.count("read_tags"), 1);
    EXPECT_TRUE(record.movie_setups.isEmpty());
    // Loading alone leaves the play timer off; only play turns it on.
    EXPECT_FALSE(transport.play_timer_enabled());
    EXPECT_TRUE(record.faces.isEmpty());
    EXPECT_FALSE(view.knob_shown);
    // The engine received only the open, with no play command.
    EXPECT_EQ(player.engine.calls(), QStringList{u"open tone.wav"_s});
}

// In playlist mode the load keeps playlist_last_index and skips single-file mode. With
// time_without_length set, the display drops its "/length" part.
TEST_F(TransportTable, LoadFromAListKeepsThePlaylistAndSetsUpTheMovie) {
    state().playback.playlist_mode = true;
    state().playback.playlist_last_index = 4;
    state().skin.time_without_length = true;
    load(player.add(u"movie.avi"_s, 1500, QSize(160, 120)));
    EXPECT_EQ(state().playback.playlist_last_index, 4);
    EXPECT_EQ(record.count("enter_single_file_mode"), 0);
    EXPECT_EQ(view.time_display, u"0:00"_s);
    ASSERT_EQ(record.movie_setups.size(), 1);
    // A clip with a frame size gets one movie setup, carrying its 160x120 size, in place of
    // no_picture.
    EXPECT_EQ(record.movie_setups[0], std::make_pair(QSize(160, 120), true));
    EXPECT_EQ(record.count("no_picture"), 0);
}

// With auto play on in the ports, the load goes straight to Playing and the engine plays.
TEST_F(TransportTable, LoadWithAutoPlayStartsPlaying) {
    record.auto_play_on = true;
    load(tone);
    EXPECT_EQ(state().playback.play_state, PlayState::Playing);
    EXPECT_TRUE(playing());
}

// Runs once without auto play and once with it. Faces and movie_shown are reset each pass so each
// pass checks its own effects, and the Paused state set beforehand shows that the error path
// forces Stopped.
TEST_F(TransportTable, LoadThatFailsTwiceTakesTheErrorPath) {
    for (const bool auto_play : {false, true}) {
        SCOPED_TRACE(auto_play ? "auto play" : "no auto play");
        record.auto_play_on = auto_play;
        record.faces.clear();
        record.movie_shown = true;
        state().playback.play_state = PlayState::Paused;
        load(unreadable());
        EXPECT_TRUE(state().playback.current_file.isEmpty());
        EXPECT_EQ(record.faces, QStringList{u"9 switch"_s}); // never the play face
        EXPECT_EQ(view.speech_label, u"読めないよ"_s);
        EXPECT_EQ(view.time_display, u"0:00/0:00"_s);
        EXPECT_EQ(state().playback.track_length, 0);
        EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
        EXPECT_FALSE(record.movie_shown);
        EXPECT_FALSE(view.knob_shown);
        // The record is not cleared between passes, so these counts can only be checked as at
        // least one.
        EXPECT_GE(record.count("hide_movie_window"), 1);
        EXPECT_GE(record.count("reset_seek_bar"), 1);
        EXPECT_NE(player.engine.state(), MediaEngine::State::Open);
    }

    // A playlist of several entries then starts from its first entry.
    record.applied = {tone, player.add(u"tone.ogg"_s, 1500)};
    // Nothing is loaded after the failure, and the index 1 is stale. Play then takes applied[0]
    // and resets current_index to 0.
    state().playback.playlist_last_index = 2;
    state().playback.current_index = 1;
    transport.play_release(Qt::LeftButton);
    EXPECT_EQ(state().playback.current_file, record.applied[0]);
    EXPECT_EQ(state().playback.current_index, 0);
    EXPECT_EQ(state().playback.play_state, PlayState::Playing);
    // The Next button's picture is set to 0, the value the other tests read after a release.
    EXPECT_EQ(view.pictures[Button::Next], 0);
    EXPECT_TRUE(playing());
}

// There is no current file and no applied list, so neither mouse button's press or release sets
// any picture.
TEST_F(TransportTable, PlayWithNothingToPlayDoesNothing) {
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        transport.play_press(button);
        transport.play_release(button);
    }
    EXPECT_TRUE(view.pictures.empty());
    EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
    EXPECT_TRUE(record.faces.isEmpty());
    EXPECT_FALSE(view.knob_shown);
}

// Each pass puts the bad file first in the applied list and the good tone second. The good entry
// is never reached.
TEST_F(TransportTable, PlayOfAPlaylistWhoseFirstEntryCannotLoadShowsOnlyTheError) {
    // Gone from the disk, or there and unreadable.
    for (const QString& first : {player.folder.filePath(u"gone.wav"_s), unreadable()}) {
        SCOPED_TRACE(first.toStdString());
        record.faces.clear();
        record.applied = {first, tone};
        state().playback.playlist_last_index = 1;
        transport.play_release(Qt::LeftButton);
        // Only the error face is shown, never the play face.
        EXPECT_EQ(record.faces, QStringList{u"9 switch"_s});
        EXPECT_EQ(view.speech_label, u"読めないよ"_s);
        EXPECT_EQ(view.time_display, u"0:00/0:00"_s);
        EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
        EXPECT_TRUE(state().playback.current_file.isEmpty());
        EXPECT_FALSE(view.knob_shown);
        // The engine is never told to play.
        EXPECT_FALSE(player.engine.calls().contains(u"play"_s));
    }
}

// A right-button press leaves the Play picture unset. A left press sets it to 1, and the release
// puts it back to 0.
TEST_F(TransportTable, PlayFromStoppedPlaysWithThePlayFaceAndTitle) {
    load(tone);
    transport.play_press(Qt::RightButton);
    EXPECT_FALSE(view.pictures.count(Button::Play));
    transport.play_press(Qt::LeftButton);
    EXPECT_EQ(view.pictures[Button::Play], 1);
    transport.play_release(Qt::LeftButton);
    EXPECT_EQ(view.pictures[Button::Play], 0);
    EXPECT_EQ(state().playback.play_state, PlayState::Playing);
    EXPECT_EQ(record.faces, QStringList{u"1 restart"_s});
    EXPECT_EQ(view.speech_label, u"\"tone.wav\"が始まるよ"_s);
    EXPECT_EQ(state().speech.text, view.speech_label);
    EXPECT_TRUE(view.knob_shown);
    EXPECT_EQ(record.count("load_lyrics"), 1);
    EXPECT_EQ(record.count("no_picture"), 1); // the load's; play hides the movie window instead
    EXPECT_EQ(record.count("hide_movie_window"), 1);
    // Play starts the play timer.
    EXPECT_TRUE(transport.play_timer_enabled());
    EXPECT_TRUE(playing());

    // Playing: play changes nothing.
    const QStringList sent = player.engine.calls();
    // A second press and release while playing keeps the picture at 0 and sends the engine nothing
    // new.
    transport.play_press(Qt::LeftButton);
    EXPECT_EQ(view.pictures[Button::Play], 0);
    transport.play_release(Qt::LeftButton);
    EXPECT_EQ(record.faces.size(), 1);
    EXPECT_EQ(record.count("load_lyrics"), 1);
    EXPECT_EQ(state().playback.play_state, PlayState::Playing);
    EXPECT_EQ(player.engine.calls(), sent);
}

// load_and_play leaves the track Playing at 400 ms.
TEST_F(TransportTable, PauseKeepsThePositionAndPlayOrPauseResumes) {
    load_and_play(tone);
    transport.pause_press(Qt::LeftButton);
    EXPECT_EQ(view.pictures[Button::Pause], 1);
    transport.pause_release(Qt::LeftButton);
    EXPECT_EQ(view.pictures[Button::Pause], 0);
    EXPECT_EQ(state().playback.play_state, PlayState::Paused);
    EXPECT_EQ(record.faces.last(), u"2 restart"_s);
    EXPECT_EQ(view.speech_label, u"ちょっと休憩"_s);
    EXPECT_TRUE(transport.play_timer_enabled()); // left running while paused
    // 300 ms of clock pass while paused, yet the position stays at 400.
    player.time.advance(300);
    EXPECT_EQ(position(), 400);

    // Paused, pause again: play on from the same place.
    transport.pause_release(Qt::LeftButton);
    EXPECT_EQ(state().playback.play_state, PlayState::Playing);
    EXPECT_EQ(record.faces.last(), u"1 restart"_s);
    EXPECT_EQ(view.speech_label, u"\"tone.wav\"が始まるよ"_s);
    // Resumed at 400, 100 ms more gives 500, so the pause-to-play toggle goes on from the same
    // place.
    player.time.advance(100);
    EXPECT_EQ(position(), 500);

    // Paused, play: plays on without loading the lyrics again.
    transport.pause_release(Qt::LeftButton);
    // A third pause release pauses again at 500.
    ASSERT_EQ(state().playback.play_state, PlayState::Paused);
    // Play from Paused resumes: 500 + 100 = 600. The lyrics count stays 1 because resuming does
    // not reload them.
    transport.play_release(Qt::LeftButton);
    EXPECT_EQ(state().playback.play_state, PlayState::Playing);
    EXPECT_EQ(record.count("load_lyrics"), 1);
    player.time.advance(100);
    EXPECT_EQ(position(), 600);
}

// The file is removed while paused. The next pause release tries to go on and takes the error
// path, closing the engine.
TEST_F(TransportTable, PauseWhenTheFileHasGoneTakesTheErrorPath) {
    load_and_play(tone);
    transport.pause_release(Qt::LeftButton);
    ASSERT_TRUE(QFile::remove(tone));
    transport.pause_release(Qt::LeftButton);
    EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
    EXPECT_TRUE(state().playback.current_file.isEmpty());
    EXPECT_EQ(record.faces.last(), u"9 switch"_s);
    EXPECT_EQ(view.time_display, u"0:00/0:00"_s);
    EXPECT_EQ(player.engine.state(), MediaEngine::State::Closed);
}

// Each pair of pointers to member functions drives one button. While stopped, a press sets no
// picture and a release only sets it to 0.
TEST_F(TransportTable, PauseAndStopWhileStoppedOnlyRestoreTheirPictures) {
    load(tone);
    const QStringList faces_before = record.faces;
    for (const auto& [press, release, button] :
         {std::tuple{&Transport::pause_press, &Transport::pause_release, Button::Pause},
          std::tuple{&Transport::stop_press, &Transport::stop_release, Button::Stop}}) {
        (transport.*press)(Qt::LeftButton);
        EXPECT_FALSE(view.pictures.count(button));
        (transport.*release)(Qt::LeftButton);
        EXPECT_EQ(view.pictures[button], 0);
    }
    EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
    EXPECT_EQ(record.faces, faces_before);
    EXPECT_EQ(view.speech_label, u"tone.wav"_s);
    // Neither button sent the engine anything after the open.
    EXPECT_EQ(player.engine.calls(), QStringList{u"open tone.wav"_s});
}

// load_and_play runs on each pass, so every pass starts from a fresh load at 400 ms.
TEST_F(TransportTable, StopWhilePlayingOrPausedRewindsAndSaysTheStopLine) {
    for (const bool pause_first : {false, true}) {
        SCOPED_TRACE(pause_first ? "paused" : "playing");
        load_and_play(tone);
        // 400 + 1100 = 1500 ms, which reads 0:01 of 0:01.
        player.time.advance(1100);
        ASSERT_EQ(view.time_display, u"0:01/0:01"_s);
        if (pause_first)
            transport.pause_release(Qt::LeftButton);
        transport.stop_press(Qt::LeftButton);
        EXPECT_EQ(view.pictures[Button::Stop], 1);
        transport.stop_release(Qt::LeftButton);
        EXPECT_EQ(view.pictures[Button::Stop], 0);
        EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
        // Stop rewinds the position to 0 and halts the engine.
        EXPECT_EQ(position(), 0);
        EXPECT_FALSE(playing());
        EXPECT_EQ(record.faces.last(), u"3 restart"_s);
        EXPECT_EQ(view.speech_label, u"おしまい"_s);
        EXPECT_FALSE(view.knob_shown);
        EXPECT_FALSE(transport.play_timer_enabled());
        EXPECT_EQ(view.time_display, u"0:00/0:01"_s); // where the next play starts
    }
}

// The sound server gone mid-track is not the end of the track: the error face and her line,
// once, the position kept and the track halted; with the server back, Play goes on from there.
TEST_F(TransportTable, ASoundOutputThatGoesAwayHaltsTheTrackAndPlayGoesOnFromThere) {
    load_and_play(tone);
    // The output goes away at position 400. One longest tick gives the play timer its turn to
    // notice.
    player.engine.lose_output();
    player.time.advance(Transport::kMaxTickMs);
    EXPECT_EQ(state().playback.play_state, PlayState::Paused);
    // The clock moved on, but the position is held where the output was lost.
    EXPECT_EQ(position(), 400);
    EXPECT_EQ(record.faces.last(), u"9 switch"_s);
    const QString said = view.speech_label;
    EXPECT_TRUE(said.startsWith(u"あれ…音が出なくなっちゃった。"_s)) << said.toStdString();
    // A lost output is not handled as the end of the track.
    EXPECT_EQ(record.count("end_of_track"), 0);
    const qsizetype faces = record.faces.size();
    player.time.advance(5 * Transport::kMaxTickMs); // a server that does not come back
    EXPECT_EQ(record.faces.size(), faces) << "said once";
    EXPECT_EQ(position(), 400);

    // With the output restored and one tick passed, Play resumes from 400, and 300 ms later the
    // position is 700.
    player.engine.restore_output();
    player.time.advance(Transport::kMaxTickMs);
    transport.play_release(Qt::LeftButton);
    EXPECT_EQ(state().playback.play_state, PlayState::Playing);
    EXPECT_TRUE(playing());
    player.time.advance(300);
    EXPECT_EQ(position(), 700);
}

// The Resume marker is written straight into the state. Play then turns it into Playing, shows the
// play face and says the title.
TEST_F(TransportTable, ResumeMarkerAfterASkinLoadResumesWithoutADeviceCommand) {
    load_and_play(tone);
    const QStringList sent = player.engine.calls();
    state().playback.play_state = PlayState::Resume;
    transport.play_release(Qt::LeftButton);
    EXPECT_EQ(state().playback.play_state, PlayState::Playing);
    EXPECT_EQ(record.faces.last(), u"1 restart"_s);
    EXPECT_EQ(view.speech_label, u"\"tone.wav\"が始まるよ"_s);
    // The lyrics count is still the one from load_and_play, and the engine calls are unchanged.
    EXPECT_EQ(record.count("load_lyrics"), 1);
    EXPECT_EQ(player.engine.calls(), sent);
}

// The track is seeked to 1200 before play. After one shortest tick the knob moves to 1210, which
// is 1200 plus that 10 ms tick, and the display reads 0:01/0:01.
TEST_F(TransportTable, PlayTimerWritesTheTimeMovesTheKnobAndFindsTheEnd) {
    load(tone);
    ASSERT_EQ(player.ops.media_seek(1200), 0);
    transport.play_release(Qt::LeftButton);
    player.time.advance(Transport::kMinTickMs);
    EXPECT_EQ(view.time_display, u"0:01/0:01"_s);
    EXPECT_EQ(record.knob_moves, QList<qint64>{1210});
    EXPECT_EQ(record.count("end_of_track"), 0);

    state().playback.seek_drag_flag = true; // the knob is held: the timer leaves it alone
    state().skin.time_without_length = true;
    player.time.advance(290); // the next tick comes at the end: 1500 ms
    // While seek_drag_flag is set, the knob stays at its single move.
    EXPECT_EQ(record.knob_moves.size(), 1);
    EXPECT_EQ(view.time_display, u"0:01"_s);
    // Reaching the track's length runs the end-of-track handling once.
    EXPECT_EQ(record.count("end_of_track"), 1);
}

TEST(PlayTimer, WakesForTheNextSecondTheEndOrTheKnob) {
    struct Row {
        qint64 position, length;
        int wait;
    };
    // Each wait is the sooner of two times, capped at 250 and raised to at least 10. One is 5 ms
    // past the next whole second: at 800 the next second is 200 away, giving 205. The other is the
    // time to the end: at 59900 the end is 100 away, sooner than 105. At 999 the second is 6 ms
    // away, raised to 10. At 1995 the end is 5 away, also raised to 10. At or past the end the
    // wait is 250.
    const Row rows[] = {
        {0, 60000, 250},     // the knob
        {800, 60000, 205},   // just past the second
        {999, 60000, 10},    // no sooner than the shortest wait
        {59900, 60000, 100}, // the end
        {60000, 60000, 250}, // at the end: the end-of-track handling has its turn
        {61000, 60000, 250}, {1995, 2000, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        EXPECT_EQ(Transport::next_tick_ms(row.position, row.length), row.wait);
    }
}

TEST_F(TransportTable, TitleIsTheTagTitleThenTheMidiTitleThenTheFileName) {
    state().playback.current_file = u"/music/曲.mid"_s;
    // With no tag title and no MIDI title, the title is the file-name part of the path.
    EXPECT_EQ(transport.title(), u"曲.mid"_s);
    record.midi_title = u"MIDI の題"_s;
    // A MIDI title outranks the file name.
    EXPECT_EQ(transport.title(), u"MIDI の題"_s);
    state().info.tag_title = u"タグの題"_s;
    // A tag title outranks both.
    EXPECT_EQ(transport.title(), u"タグの題"_s);
    state().info.tag_title = u""_s; // a tag with an empty title still says it
    EXPECT_EQ(transport.title(), u""_s);
}

} // namespace
} // namespace qub::test
