/*
 * Sets up and drives the navigation fixture: SetUp adds the three clips to the scripted player and
 * points the program places at its folder, use_list makes them the playlist, and start or
 * start_single loads a file and brings it to the wanted play state through the transport's own
 * release handlers. A failed ASSERT inside one of these helpers only returns from that helper, so
 * a test that must stop there has to check for fatal failures itself.
 */
#include "tests/support/navigation_rig.h"

#include "common/text_util.h"

#include <QFile>

namespace qub::test {

using namespace Qt::StringLiterals;

void NavigationRig::SetUp() {
    entries = {player.add(u"tone.wav"_s, kShortMs), player.add(u"tone.ogg"_s, kShortMs),
               player.add(u"long.wav"_s, kLongMs)};
    // An empty path among the entries marks a clip the player could not add; SetUp stops there
    // before any test uses the list.
    ASSERT_FALSE(entries.contains(QString()));
    state().program.places = qub::FilePlaces(player.folder.path());
    use_test_skin(state());
}

void NavigationRig::use_list() {
    playlist.set_lists(entries);
    // Three entries give a last index of 2, which the store must have set when it took the lists.
    ASSERT_EQ(state().playback.playlist_last_index, 2);
}

void NavigationRig::start(int index, PlayState play_state) {
    state().playback.playlist_mode = true;
    state().playback.current_file = entries[index];
    state().playback.current_file_name = file_name_part(entries[index]);
    transport.load_current_file();
    // The index is set only after load_current_file, so the load runs with whatever index was
    // current before.
    state().playback.current_index = index;
    ASSERT_GT(state().playback.track_length, 0);
    if (play_state == PlayState::Stopped)
        return;
    transport.play_release(Qt::LeftButton);
    ASSERT_TRUE(playing());
    // Paused is reached by playing first and then pausing, so the paused state always follows a
    // real start.
    if (play_state == PlayState::Paused)
        transport.pause_release(Qt::LeftButton);
    ASSERT_EQ(state().playback.play_state, play_state);
}

void NavigationRig::start_single(const QString& path) {
    state().playback.playlist_mode = false;
    state().playback.current_file = path;
    transport.load_current_file();
    transport.play_release(Qt::LeftButton);
    ASSERT_EQ(state().playback.play_state, PlayState::Playing);
    ASSERT_TRUE(playing());
}

void NavigationRig::play_to_end() {
    player.engine.end_now();
    // end_now makes the engine run out, and advancing by Transport::kMaxTickMs gives the play
    // timer a tick in which to notice the end.
    time().advance(Transport::kMaxTickMs);
}

QString NavigationRig::unreadable_file() {
    const QString path = player.folder.filePath(u"empty.mp3"_s);
    QFile file(path);
    // The file is created with nothing in it and closed when file goes out of scope; the empty mp3
    // is the file the device cannot open.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
}

void NavigationRig::expect_playing(int index) {
    EXPECT_EQ(state().playback.current_index, index);
    EXPECT_EQ(state().playback.current_file, entries.value(index));
    EXPECT_EQ(state().playback.play_state, PlayState::Playing);
    // The expected line quotes the file name and appends the event text at index 1 of
    // use_test_skin, e.g. tone.wav gives "tone.wav"が始まるよ.
    EXPECT_EQ(view.speech_label, u'"' + file_name_part(entries.value(index)) + u"\"が始まるよ");
    EXPECT_EQ(faces().value(faces().size() - 1), u"1 restart"_s);
    EXPECT_TRUE(view.knob_shown);
    // The default of -1 keeps an empty highlight list from matching any index.
    EXPECT_EQ(highlighted().value(highlighted().size() - 1, -1), index);
    EXPECT_TRUE(transport.play_timer_enabled());
    EXPECT_TRUE(playing());
}

} // namespace qub::test
