/*
 * Implements the navigation test rig's setup and helpers. SetUp gives the rig three playlist
 * entries (two short clips and a 30 s silent WAV), points the program folder at the rig's
 * temporary folder, applies the test skin, and wires the transport and seek hooks so that they
 * record lyrics calls in lyrics_calls and read from the playlist. start and start_single load a
 * file through transport.mdload and can then press play, and pause as well, checking that the
 * position moves. play_to_end seeks near the end, plays, then advances the rig's time by the
 * transport's longest tick. expect_playing checks the state, labels, face and timer after a track
 * starts.
 */
#include "tests/playback/navigation_rig.h"

#include "common/text_util.h"
#include "tests/playback/media_clips.h"
#include "tests/support/wav_file.h"

#include <QFile>

namespace qub::test {

using namespace Qt::StringLiterals;

namespace {

// 30 s of silence, made once for the whole run.
QString long_clip() {
    // Both statics are made on the first call and kept for the rest of the run; an empty path
    // marks a failed write, which SetUp rejects.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(u"long.wav"_s);
        return write_silent_wav(file, int(kLongMs)) ? file : QString();
    }();
    return path;
}

} // namespace

void NavigationRig::SetUp() {
    MediaClips& clips = MediaClips::get();
    entries = {clips.clip(u"tone.wav"_s).path, clips.clip(u"tone.ogg"_s).path, long_clip()};
    // An empty entry means one of the clips could not be made, and every test using the rig would
    // fail on it.
    ASSERT_FALSE(entries.contains(QString())) << "clips could not be made";
    state().program_folder = program.path();
    use_test_skin(state(), transport, faces);
    Transport::Hooks& h = transport.hooks;
    h.kasik = [this] { lyrics_calls.append(u"kasik"_s); };
    h.applied_entry = [this](int index) { return playlist.applied().value(index); };
    h.clear_playlist = [this] { playlist.enter_single_file_mode(); };
    seek.hooks.set_lyrics_resync_flag = [this] { lyrics_calls.append(u"resync"_s); };
}

// Let the event loop run 250 ms; true only if the position has not changed in that time.
bool NavigationRig::holds_still() {
    const qint64 before = position();
    run_until([] { return false; }, 250);
    return position() == before;
}

bool NavigationRig::moves() {
    const qint64 before = position();
    return run_until([&] { return position() > before; }, kWaitMs);
}

void NavigationRig::use_list() {
    playlist.set_lists(entries);
    // Three entries give a last index of 2.
    ASSERT_EQ(state().playlist_last_index, 2);
}

void NavigationRig::start(int index, int play_state) {
    state().playlist_mode = 1;
    state().current_file = entries[index];
    state().speech_text = file_name_part(entries[index]);
    transport.mdload();
    state().current_index = index;
    ASSERT_GT(state().track_length, 0);
    // A stopped start ends right after the load; otherwise play is pressed, pause as well for a
    // paused start, and the resulting state must be the one asked for.
    if (play_state == kPlayStopped)
        return;
    transport.play_release(Qt::LeftButton);
    ASSERT_TRUE(moves());
    if (play_state == kPlayPaused)
        transport.pause_release(Qt::LeftButton);
    ASSERT_EQ(state().play_state, play_state);
}

void NavigationRig::start_single(const QString& path) {
    state().playlist_mode = 0;
    state().current_file = path;
    transport.mdload();
    transport.play_release(Qt::LeftButton);
    ASSERT_EQ(state().play_state, kPlayPlaying);
    ASSERT_TRUE(moves());
}

void NavigationRig::play_to_end() {
    const qint64 length = state().track_length;
    // Seeking 150 ms before the end keeps the wait short even on the 30 s clip.
    ASSERT_EQ(player.ops.media_seek(length - 150), 0);
    player.ops.media_play();
    ASSERT_TRUE(run_until([&] { return position() >= length; }, kWaitMs));
    // Advancing the rig's time by the transport's longest tick lets its end-of-track handling run.
    time.advance(Transport::kMaxTickMs);
}

QString NavigationRig::empty_file() {
    const QString path = program.filePath(u"empty.mp3"_s);
    // Opening for writing creates the file or truncates it, so it is left empty when the QFile
    // goes out of scope.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
}

void NavigationRig::expect_playing(int index) {
    EXPECT_EQ(state().current_index, index);
    EXPECT_EQ(state().current_file, entries.value(index));
    EXPECT_EQ(state().play_state, kPlayPlaying);
    EXPECT_EQ(view.speech_label, u'"' + file_name_part(entries.value(index)) + u"\"が始まるよ");
    EXPECT_EQ(faces.value(faces.size() - 1), u"1 restart"_s);
    EXPECT_TRUE(view.knob_shown);
    EXPECT_EQ(state().mci_pl_caption, u"一時停止"_s);
    EXPECT_TRUE(transport.play_timer_enabled());
    EXPECT_TRUE(moves());
}

} // namespace qub::test
