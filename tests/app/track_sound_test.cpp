// The whole player's track changes as heard: recorded from a null sink of the test's own.
#include "app/application.h"
#include "tests/support/event_loop.h"
#include "tests/support/media_clips.h"
#include "tests/support/program_folder.h"
#include "tests/support/sound_recorder.h"
#include "tests/support/wav_file.h"

#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>
#include <iostream>

namespace qub::test {
namespace {

class TrackSound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(recorder.problem().isEmpty()) << recorder.problem().toStdString();
        player =
            std::make_unique<Application>(folder.path(), CommandLine{}, real_player_services());
        ASSERT_TRUE(player->start());
    }

    // Plays the list from its first entry, as the playlist window's "6" does.
    void play_list(const QStringList& files) {
        player->playlist_window().store().set_lists(files);
        player->mailbox().post(QStringLiteral("6"));
    }

    SoundRecorder recorder; // first: the player's streams go to its sink
    ProgramFolder folder;
    std::unique_ptr<Application> player;
};

// From the end of one track's sound to the first sound of the next, for each kind of file.
TEST_F(TrackSound, TheNextTrackSoundsRightAfterTheEndOfTheLast) {
    MediaClips& clips = MediaClips::get();
    const std::vector<Clip> list = {
        clips.clip(QStringLiteral("tone.wav")), clips.clip(QStringLiteral("tone.ogg")),
        clips.clip(QStringLiteral("cbr.mp3")), clips.clip(QStringLiteral("tone.wav"))};
    QStringList files;
    qint64 total = 0;
    for (const Clip& c : list) {
        ASSERT_FALSE(c.path.isEmpty());
        files << c.path;
        total += c.truth_ms;
    }
    play_list(files);
    ASSERT_TRUE(wait_for(
        [this] { return player->state().playback.play_state == PlayState::Playing; }, 10000));
    // The end of the list loads its first entry and stops.
    ASSERT_TRUE(
        wait_for([this] { return player->state().playback.play_state != PlayState::Playing; },
                 int(total) * 10));
    let_run(300);
    // Each track is one stretch of sound; a dropout inside a track (a busy machine can starve
    // the sound server for a moment) is joined into the track it falls in.
    std::vector<SoundRecorder::Stretch> tracks;
    size_t next = 0;
    const auto sounds = recorder.sounds();
    for (const Clip& c : list) {
        if (next >= sounds.size())
            break;
        SoundRecorder::Stretch track = sounds[next++];
        while (next < sounds.size() && sounds[next].start_ms - track.start_ms < c.truth_ms - 100)
            track.end_ms = sounds[next++].end_ms;
        tracks.push_back(track);
    }
    ASSERT_EQ(tracks.size(), list.size());
    // A dropout in the last moments of the last track leaves a fragment that still ends within
    // that track's length; anything the player sounded after the list ended would not.
    while (next < sounds.size() &&
           sounds[next].end_ms - tracks.back().start_ms <= list.back().truth_ms + 150)
        tracks.back().end_ms = sounds[next++].end_ms;
    std::string heard;
    for (const SoundRecorder::Stretch& s : sounds)
        heard += " " + std::to_string(s.start_ms) + "-" + std::to_string(s.end_ms);
    EXPECT_EQ(next, sounds.size()) << "sound after the last track; heard (ms):" << heard;
    for (size_t i = 1; i < tracks.size(); ++i) {
        SCOPED_TRACE(files[qsizetype(i)].toStdString());
        const qint64 gap = tracks[i].start_ms - tracks[i - 1].end_ms;
        std::cout << "gap before " << files[qsizetype(i)].section(u'/', -1).toStdString() << ": "
                  << gap << " ms\n";
        EXPECT_LT(gap, 300);
        EXPECT_GE(tracks[i - 1].length_ms(), list[i - 1].truth_ms - 60) << "cut short";
    }
}

// One-track repeat plays the whole track every time round.
TEST_F(TrackSound, OneTrackRepeatPlaysTheWholeTrackEachTime) {
    // 600 ms of sound, then 400 ms of silence, so that each round is a stretch of its own.
    const QString song = folder.file(QStringLiteral("round.wav"));
    ASSERT_TRUE(write_tone_wav(song, 600, 400));
    player->menus().repeat_one->trigger();
    play_list({song});
    // Rounds begin a second apart; a dropout inside a round is joined into it.
    std::vector<SoundRecorder::Stretch> rounds;
    auto count_rounds = [&] {
        rounds.clear();
        for (const SoundRecorder::Stretch& s : recorder.sounds()) {
            if (!rounds.empty() && s.start_ms - rounds.back().start_ms < 800)
                rounds.back().end_ms = s.end_ms;
            else
                rounds.push_back(s);
        }
        return rounds.size() >= 5;
    };
    ASSERT_TRUE(wait_for(count_rounds, 60000));
    for (size_t i = 0; i + 1 < rounds.size(); ++i) { // the last may be cut by the recording's end
        std::cout << "round " << i << ": " << rounds[i].length_ms() << " ms of sound\n";
        EXPECT_GE(rounds[i].length_ms(), 600 - 20) << "round " << i << " cut short";
    }
}

} // namespace
} // namespace qub::test
