// Track changes, the end of a track under each repeat mode and the repeat button, on a scripted
// engine with stepped time.
#include "common/command_mailbox.h"
#include "common/dispatcher.h"
#include "playback/playback_commands.h"
#include "tests/support/navigation_rig.h"

#include <QFile>

namespace qub::test {
namespace {

using namespace Qt::StringLiterals;
using TrackButton = TrackButtonsView::Button;

using TrackChangeTest = NavigationRig;

TEST_F(TrackChangeTest, NextAndPreviousWrapAroundTheListAndAlwaysEndPlaying) {
    struct Case {
        const char* what;
        int from;
        PlayState play_state;
        TrackButton button;
        int to;
    };
    // The cases wrap at both ends of the list. They start from stopped, paused and playing; every
    // case must end playing the target entry.
    const Case cases[] = {
        {"next on the last of three", 2, PlayState::Playing, TrackButton::Next, 0},
        {"previous on the first", 0, PlayState::Stopped, TrackButton::Previous, 2},
        {"next in the middle, paused", 0, PlayState::Paused, TrackButton::Next, 1},
        {"previous in the middle, playing", 2, PlayState::Playing, TrackButton::Previous, 1},
    };
    use_list();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.from, c.play_state);
        // An empty temp.dat is made in the player's folder before each change. The change must
        // delete it, as checked at the end of the loop.
        QFile stale(player.folder.filePath(u"temp.dat"_s));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
        // The lyrics call count before the change. Exactly one more call is expected, for the new
        // track.
        const qsizetype kasik_before = lyrics_calls().size();
        if (c.button == TrackButton::Next)
            tracks.next_press(Qt::LeftButton);
        else
            tracks.previous_press(Qt::LeftButton);
        // The button shows its pressed picture while held and its resting picture again after
        // release.
        EXPECT_EQ(track_view.pictures[c.button], 1);
        if (c.button == TrackButton::Next)
            tracks.next_release(Qt::LeftButton);
        else
            tracks.previous_release(Qt::LeftButton);
        EXPECT_EQ(track_view.pictures[c.button], 0);
        expect_playing(c.to);
        EXPECT_EQ(lyrics_calls().size(), kasik_before + 1); // the lyrics of the new track
        EXPECT_FALSE(QFile::exists(player.folder.filePath(u"temp.dat"_s)));
    }
}

TEST_F(TrackChangeTest, TrackButtonsNeedAListOfSeveralEntries) {
    // Tries both buttons and two track numbers. With fewer than two entries none of them may
    // change the track or show a pressed picture.
    const auto try_every_way = [this] {
        tracks.next_press(Qt::LeftButton);
        tracks.previous_press(Qt::LeftButton);
        EXPECT_TRUE(track_view.pictures.empty());
        tracks.next_release(Qt::LeftButton);
        tracks.previous_release(Qt::LeftButton);
        tracks.play_entry(0); // "ms0"
        tracks.play_entry(1);
    };
    {
        SCOPED_TRACE("single file");
        start_single(entries[2]);
        try_every_way();
        EXPECT_EQ(state().playback.current_file, entries[2]);
        EXPECT_EQ(state().playback.play_state, PlayState::Playing);
        EXPECT_EQ(view.speech_label, u"\"long.wav\"が始まるよ"_s);
    }
    {
        SCOPED_TRACE("one entry");
        // A list of one entry counts as no list for the track buttons.
        playlist.set_lists({entries[0]});
        start(0, PlayState::Paused);
        try_every_way();
        EXPECT_EQ(state().playback.current_file, entries[0]);
        EXPECT_EQ(state().playback.play_state, PlayState::Paused);
        EXPECT_FALSE(playing());
    }
    {
        // A full list, but right and middle buttons are ignored and the track stays at entry 0.
        SCOPED_TRACE("other buttons than the left");
        use_list();
        start(0, PlayState::Playing);
        tracks.next_press(Qt::RightButton);
        tracks.next_release(Qt::RightButton);
        tracks.previous_release(Qt::MiddleButton);
        EXPECT_TRUE(track_view.pictures.empty());
        EXPECT_EQ(state().playback.current_file, entries[0]);
    }
}

TEST_F(TrackChangeTest, TrackNumberWordPlaysThatEntry) {
    use_list();
    start(1, PlayState::Stopped);
    for (const int n : {2, 0, 1}) {
        SCOPED_TRACE(n);
        // A track number from stopped starts that entry playing.
        tracks.play_entry(n);
        expect_playing(n);
    }
    // A number past the list asks for nothing.
    tracks.play_entry(9);
    EXPECT_EQ(state().playback.current_file, entries[1]);
}

TEST_F(TrackChangeTest, EndOfTrackFollowsTheRepeatMode) {
    struct Case {
        const char* what;
        RepeatMode mode;
        int from; // -1: entry 2 as a single file
        int to;   // the entry playing afterwards, or -1 when stopped
    };
    const Case cases[] = {
        {"normal, not the last", RepeatMode::Normal, 0, 1},
        {"all tracks, not the last", RepeatMode::AllTracks, 1, 2},
        {"all tracks, the last wraps", RepeatMode::AllTracks, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From the cases and the calls below: the first flag turns repeat on and the second picks
        // all tracks over one track. Normal gives (false, false) and AllTracks gives (true, true).
        repeat.restore(c.mode != RepeatMode::Normal, c.mode == RepeatMode::AllTracks);
        use_list();
        start(c.from, PlayState::Playing);
        // Each case plays its entry to the end and expects the entry after it playing; the last
        // entry under all-tracks wraps to 0.
        play_to_end();
        expect_playing(c.to);
    }
}

// Without repeat, the end of the last entry returns to entry 0, loaded with its 1500 ms length but
// stopped at 0. The knob is hidden and the play timer is off.
TEST_F(TrackChangeTest, EndOfTheLastTrackWithoutRepeatLeavesEntryZeroStopped) {
    use_list();
    start(2, PlayState::Playing);
    play_to_end();
    EXPECT_EQ(state().playback.current_index, 0);
    EXPECT_EQ(state().playback.current_file, entries[0]);
    EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
    EXPECT_EQ(state().playback.track_length, 1500);
    EXPECT_EQ(position(), 0);
    EXPECT_FALSE(playing());
    EXPECT_EQ(faces().last(), u"3 restart"_s);
    EXPECT_EQ(view.speech_label, u"おしまい"_s);
    EXPECT_FALSE(view.knob_shown);
    EXPECT_FALSE(transport.play_timer_enabled());
}

TEST_F(TrackChangeTest, EndOfASingleFileWithoutRepeatStopsAtItsStart) {
    start_single(entries[0]);
    // Without repeat, the end of a single file rewinds it to 0 and stops.
    play_to_end();
    EXPECT_EQ(state().playback.current_file, entries[0]);
    EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(view.speech_label, u"おしまい"_s);
}

TEST_F(TrackChangeTest, OneTrackRepeatRestartsTheTrackAndSaysNothingNew) {
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "single file, all tracks" : "list, one track");
        // With no list, all-tracks repeat restarts the file as one-track repeat does.
        repeat.restore(true, single);
        if (single) {
            start_single(entries[1]);
        } else {
            use_list();
            start(1, PlayState::Playing);
        }
        // The speech, faces and lyrics call count are snapshotted. A restart keeps the first two
        // as they were and adds exactly one lyrics call.
        const QString said = view.speech_label;
        const QStringList faces_before = faces();
        const qsizetype lyrics_before = lyrics_calls().size();
        play_to_end();
        EXPECT_EQ(state().playback.current_file, entries[1]);
        EXPECT_EQ(state().playback.play_state, PlayState::Playing);
        // From the start again, within the play timer's wait.
        EXPECT_EQ(player.engine.calls().mid(player.engine.calls().size() - 2),
                  (QStringList{u"seek 0"_s, u"play"_s}));
        EXPECT_LE(position(), Transport::kMaxTickMs);
        EXPECT_TRUE(playing());
        EXPECT_EQ(view.speech_label, said);
        EXPECT_EQ(faces(), faces_before);
        EXPECT_EQ(lyrics_calls().size(), lyrics_before + 1);
        EXPECT_TRUE(transport.play_timer_enabled());
    }
}

TEST_F(TrackChangeTest, ATrackThatCannotLoadEndsInTheErrorPathAndGoesNoFurther) {
    // Entry 1 cannot be read. A next release under normal mode and the end-of-track advance under
    // all-tracks both reach it.
    entries[1] = unreadable_file();
    use_list();
    for (const RepeatMode mode : {RepeatMode::Normal, RepeatMode::AllTracks}) {
        SCOPED_TRACE(int(mode));
        // Passing true as the second flag makes this Normal when repeat is off and AllTracks when
        // on.
        repeat.restore(mode != RepeatMode::Normal, true);
        start(0, PlayState::Playing);
        if (mode == RepeatMode::Normal)
            tracks.next_release(Qt::LeftButton);
        else
            play_to_end(); // the all-tracks advance
        EXPECT_EQ(faces().last(), u"9 switch"_s);
        EXPECT_EQ(view.speech_label, u"読めないよ"_s);
        // The error path clears the current file and stops, yet keeps index 1 as the current
        // entry.
        EXPECT_TRUE(state().playback.current_file.isEmpty());
        EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
        EXPECT_EQ(state().playback.current_index, 1);
        // Ten ticks later nothing has moved on: the play timer stays off, so no further advance
        // happens.
        time().advance(10 * Transport::kMaxTickMs);
        EXPECT_TRUE(state().playback.current_file.isEmpty());
        EXPECT_FALSE(transport.play_timer_enabled());
    }
}

// After the error path the play timer's end-of-track rule moves the list on, since a length of
// 0 counts as reached; a single file stays stopped and the timer ends.
TEST_F(TrackChangeTest, AnEntryThatFailsWhenPlayStartsOrAPauseEndsGivesWayToTheNext) {
    enum class Then { PlaysEntry1, EntryZeroStopped, NothingLoaded };
    struct Case {
        const char* what;
        int index;                // -1: a single file
        bool vanish_while_paused; // else the entry is current but was never loaded
        Then then;
    };
    const Case cases[] = {
        {"first entry never loaded", 0, false, Then::PlaysEntry1},
        {"first entry gone while paused", 0, true, Then::PlaysEntry1},
        {"last entry gone while paused", 2, true, Then::EntryZeroStopped},
        {"single file never loaded", -1, false, Then::NothingLoaded},
        {"single file gone while paused", -1, true, Then::NothingLoaded},
    };
    // A copy of the entries restores the list at the start of each case, since cases overwrite one
    // entry with gone.wav.
    const QStringList kept = entries;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        entries = kept;
        // gone.wav is made loadable, then removed after it is started, so it fails only when it is
        // next read.
        const QString gone = player.add(u"gone.wav"_s, kShortMs);
        if (c.index < 0) {
            // The list is emptied so that the single-file cases have no list to advance into.
            playlist.set_lists({});
            start_single(gone);
            // Pausing the single file leaves it paused like the list cases started at Paused.
            transport.pause_release(Qt::LeftButton);
        } else {
            entries[c.index] = gone;
            use_list();
            start(c.index, PlayState::Paused);
        }
        // The file is deleted while it is loaded, so the next play must read it again and fail.
        ASSERT_TRUE(QFile::remove(gone));
        faces().clear();
        // Both branches press play on the missing file. One resumes the pause; the other plays an
        // entry that was never loaded.
        if (c.vanish_while_paused) {
            transport.pause_release(Qt::LeftButton);
        } else {
            // As a start-up reload leaves it: the entry is current, yet nothing is loaded.
            transport.stop_release(Qt::LeftButton);
            player.ops.media_close();
            ASSERT_FALSE(player.ops.media_load(gone, false));
            // Faces from the failed load are cleared, so only the play press's own face is checked
            // below.
            faces().clear();
            transport.play_release(Qt::LeftButton);
        }
        EXPECT_EQ(faces(), QStringList{u"9 switch"_s});
        EXPECT_EQ(view.speech_label, u"読めないよ"_s);
        EXPECT_EQ(view.time_display, u"0:00/0:00"_s);
        EXPECT_FALSE(view.knob_shown);

        // One tick of the play timer. A list advances from entry 0 to play entry 1; from the last
        // entry it wraps to entry 0 stopped. A single file stays empty and the timer ends.
        time().advance(Transport::kMaxTickMs);
        switch (c.then) {
        case Then::PlaysEntry1:
            expect_playing(1);
            break;
        case Then::EntryZeroStopped:
            EXPECT_EQ(state().playback.current_file, entries[0]);
            EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
            EXPECT_FALSE(transport.play_timer_enabled());
            break;
        case Then::NothingLoaded:
            EXPECT_TRUE(state().playback.current_file.isEmpty());
            EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
            EXPECT_FALSE(transport.play_timer_enabled());
            break;
        }
        // Each case stops the player so the next case starts from a stopped state.
        transport.stop_release(Qt::LeftButton);
    }
}

TEST_F(TrackChangeTest, RepeatButtonCyclesTheModesWithPictureTooltipAndMenuCheck) {
    struct Step {
        RepeatMode mode;
        const char* tooltip;
    };
    // Each left click steps Normal, OneTrack, AllTracks, then back to Normal. The fourth step
    // shows the cycle starting over.
    const Step cycle[] = {
        {RepeatMode::OneTrack, "リピート切替[一曲リピート]"},
        {RepeatMode::AllTracks, "リピート切替[全曲リピート]"},
        {RepeatMode::Normal, "リピート切替[通常再生]"},
        {RepeatMode::OneTrack, "リピート切替[一曲リピート]"},
    };
    RepeatMode before = RepeatMode::Normal;
    for (const Step& step : cycle) {
        const int shown = track_view.repeat_picture;
        // A right-button click changes neither the picture nor the mode.
        tracks.repeat_press(Qt::RightButton);
        tracks.repeat_release(Qt::RightButton);
        EXPECT_EQ(track_view.repeat_picture, shown);
        EXPECT_EQ(repeat.mode(), before);
        tracks.repeat_press(Qt::LeftButton);
        // While the left button is down, the picture is the resting picture of the old mode plus
        // one. The mode changes only on release.
        EXPECT_EQ(track_view.repeat_picture, int(before) + 1);
        tracks.repeat_release(Qt::LeftButton);
        EXPECT_EQ(repeat.mode(), step.mode);
        EXPECT_EQ(track_view.repeat_picture, int(step.mode));
        EXPECT_EQ(track_view.tooltip, QString::fromUtf8(step.tooltip));
        EXPECT_EQ(track_view.checked_item, step.mode);
        before = step.mode;
    }
    // The pop-up items and the settings file show through the same view.
    repeat.choose(RepeatMode::AllTracks);
    EXPECT_EQ(track_view.repeat_picture, 4);
    EXPECT_EQ(track_view.checked_item, RepeatMode::AllTracks);
    // With repeat off, the all-tracks flag is ignored and the mode reads Normal.
    repeat.restore(false, true);
    EXPECT_EQ(track_view.repeat_picture, 0);
    EXPECT_EQ(track_view.tooltip, u"リピート切替[通常再生]"_s);
    EXPECT_EQ(track_view.checked_item, RepeatMode::Normal);
}

TEST_F(TrackChangeTest, ApplyingThePlaylistStartsOverFromItsFirstEntry) {
    use_list();
    start(2, PlayState::Paused);
    // Restarting from the applied list clears the face once and highlights only entry 0.
    const int face_clears = view.face_clears;
    highlighted().clear();
    tracks.restart_from_applied();
    expect_playing(0);
    EXPECT_EQ(highlighted(), QList<int>{0});
    EXPECT_EQ(view.face_clears, face_clears + 1);

    // The first entry cannot be loaded: the error path, and the play timer stays off.
    playlist.set_lists({player.folder.filePath(u"gone.wav"_s), entries[1]});
    tracks.restart_from_applied();
    EXPECT_EQ(faces().last(), u"9 switch"_s);
    EXPECT_TRUE(state().playback.current_file.isEmpty());
    EXPECT_FALSE(transport.play_timer_enabled());

    // An emptied list: nothing open, nothing current, the displays cleared.
    use_list();
    start(1, PlayState::Playing);
    // Set so the check below shows that the restart hides the movie.
    record.movie_shown = true;
    playlist.clear_all();
    playlist.apply();
    // An editing index of -1 confirms that the applied list is empty before the restart.
    ASSERT_EQ(playlist.editing_last_index(), -1);
    tracks.restart_from_applied();
    EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
    EXPECT_TRUE(state().playback.current_file.isEmpty());
    EXPECT_EQ(state().playback.track_length, 0); // no stale length of the closed file
    EXPECT_FALSE(record.movie_shown);
    EXPECT_TRUE(view.speech_label.isEmpty());
    EXPECT_TRUE(view.time_display.isEmpty());
    EXPECT_FALSE(transport.play_timer_enabled());
    // The engine is closed, not merely stopped.
    EXPECT_EQ(player.engine.state(), MediaEngine::State::Closed);
}

// The transport's words, posted as the menus, the tray and the desktop's media controls post
// them: nothing acts inside the post; each acts once the mailbox's deferral is due.
TEST_F(TrackChangeTest, TransportWordsActOnceTheMailboxDeferralIsDue) {
    CommandMailbox mailbox(time());
    Dispatcher dispatcher(mailbox);
    // Registers the playback words on the dispatcher, which reads its words from this mailbox.
    register_playback_commands(dispatcher, playback, state().playback);
    use_list();
    start(0, PlayState::Stopped);
    // The post alone changes nothing; the state is still stopped.
    mailbox.post(u"MCI_PLAY"_s);
    EXPECT_EQ(state().playback.play_state, PlayState::Stopped);
    // A 1 ms step makes the mailbox's deferral due, so the word acts and play starts.
    time().advance(1);
    EXPECT_EQ(state().playback.play_state, PlayState::Playing);

    struct Step {
        const char16_t* word;
        PlayState after;
        int index;
    };
    // Each word is posted and run after 1 ms. MCI_PLAY toggles between pause and play, NEXT and
    // BACK move one entry, and "ms2" plays entry 2. A second MCI_STOP stays stopped at index 2,
    // and "6" leaves entry 0 playing.
    const Step steps[] = {
        {u"MCI_PLAY", PlayState::Paused, 0},  {u"MCI_PLAY", PlayState::Playing, 0},
        {u"MCI_NEXT", PlayState::Playing, 1}, {u"MCI_BACK", PlayState::Playing, 0},
        {u"ms2", PlayState::Playing, 2},      {u"MCI_STOP", PlayState::Stopped, 2},
        {u"MCI_STOP", PlayState::Stopped, 2}, {u"6", PlayState::Playing, 0},
    };
    for (const Step& step : steps) {
        const QString word = QString::fromUtf16(step.word);
        SCOPED_TRACE(word.toStdString());
        mailbox.post(word);
        time().advance(1);
        EXPECT_EQ(state().playback.play_state, step.after);
        EXPECT_EQ(state().playback.current_index, step.index);
        // The engine's own playing state must agree with the play state after every word.
        EXPECT_EQ(playing(), step.after == PlayState::Playing);
    }
}

} // namespace
} // namespace qub::test
