#include "app/application.h"
#include "common/file_io.h"
#include "tests/info/fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/media_clips.h"
#include "tests/support/program_folder.h"
#include "tests/support/tag_bytes.h"
#include "tests/support/wav_file.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using qub::test::wait_for;

// Green pixels of the lyrics box's first row, as the X server shows the lyrics window.
int sung_pixels(qub::LyricsWindow& lyrics_window) {
    const QImage shown =
        QGuiApplication::primaryScreen()->grabWindow(lyrics_window.winId()).toImage();
    const QRect row(lyrics_window.lyrics_box()->pos(),
                    QSize(lyrics_window.lyrics_box()->width(), 18));
    int count = 0;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (c.green() > 200 && c.red() < 100 && c.blue() < 100)
                ++count;
        }
    }
    return count;
}

// The whole player on the real X server, playing a real file into the test run's sound server
// with a word-timed lyrics file beside it.
TEST(KaraokeX11, AWordTimedLineIsColouredAsTheTrackPlays) {
    qub::test::ProgramFolder folder;
    const QString song = folder.file("song.wav");
    ASSERT_TRUE(qub::test::write_silent_wav(song, 7000));
    QFile lyrics(folder.file("song.kra"));
    ASSERT_TRUE(lyrics.open(QIODevice::WriteOnly));
    lyrics.write("@TITLE=Test song\r\n[00:00:50]Sing along [00:03:00]with the tune[00:05:50]\r\n");
    lyrics.close();

    qub::Application player(folder.path(), qub::CommandLine{}, qub::real_player_services());
    ASSERT_TRUE(player.start());
    player.playlist_window().store().set_lists({song});
    player.mailbox().post("6");
    qub::LyricsWindow& lyrics_window = player.lyrics_window();
    ASSERT_TRUE(
        wait_for([&] { return lyrics_window.isVisible() && player.karaoke().active(); }, 15000));
    EXPECT_TRUE(lyrics_window.tall());
    EXPECT_EQ(lyrics_window.title_label()->text(), "Test song");
    // The title strip shows the title in its own colour over its shadow.
    ASSERT_TRUE(wait_for(
        [&] {
            const QImage strip = lyrics_window.title_strip()->grab().toImage();
            int title = 0, shadow = 0;
            for (int y = 0; y < strip.height(); ++y)
                for (int x = 0; x < strip.width(); ++x) {
                    title += strip.pixel(x, y) == qRgb(255, 192, 128);
                    shadow += strip.pixel(x, y) == qRgb(232, 75, 0);
                }
            return title > 20 && shadow > 5;
        },
        5000));

    // Nothing is sung before the first tag; then the coloured part grows with the track.
    ASSERT_TRUE(wait_for([&] { return sung_pixels(lyrics_window) > 0; }, 10000));
    const int early = sung_pixels(lyrics_window);
    EXPECT_TRUE(wait_for([&] { return sung_pixels(lyrics_window) > early; }, 10000));
    const int later = sung_pixels(lyrics_window);
    // By the end of the line all of it is green.
    ASSERT_TRUE(wait_for(
        [&] { return player.karaoke().sung_count() >= player.karaoke().current_text().size(); },
        10000))
        << player.karaoke().sung_count() << " of " << player.karaoke().current_text().size()
        << " state " << int(player.state().playback.play_state);
    EXPECT_TRUE(wait_for([&] { return sung_pixels(lyrics_window) > later; }, 5000));
    player.shutdown();
}

// A karaoke MIDI file made here: its own words show in word timing while it plays.
TEST(KaraokeX11, AKarFileShowsItsWords) {
    using qub::test::at;
    using qub::test::meta;
    qub::test::ProgramFolder folder;
    const QByteArray events = at(0, meta(0x51, QByteArray("\x07\xA1\x20", 3))) +
                              at(0, QByteArray("\x90\x3C\x60", 3)) + at(480, meta(5, "\\Sing ")) +
                              at(480, meta(5, "a ")) + at(480, meta(5, "song")) +
                              at(2400, QByteArray("\x80\x3C\x00", 3));
    QFile kar(folder.file("song.kar"));
    ASSERT_TRUE(kar.open(QIODevice::WriteOnly));
    kar.write(qub::test::midi_file({events}));
    kar.close();

    qub::Application player(folder.path(), qub::CommandLine{}, qub::real_player_services());
    ASSERT_TRUE(player.start());
    player.playlist_window().store().set_lists({kar.fileName()});
    player.mailbox().post("6");
    qub::LyricsWindow& lyrics_window = player.lyrics_window();
    ASSERT_TRUE(
        wait_for([&] { return lyrics_window.isVisible() && player.karaoke().active(); }, 15000));
    EXPECT_TRUE(player.karaoke().word_timing());
    EXPECT_EQ(player.karaoke().current_text(), "Sing a song");
    // The line is drawn once its time comes: white text, then green as it is sung.
    EXPECT_TRUE(wait_for([&] { return sung_pixels(lyrics_window) > 0; }, 10000));
    player.shutdown();
}

// A file with both ID3 versions: the character says the version 2 title, and the information
// window opened from the menu shows it, with the artist only the version 1 tag has; closing the
// window only hides it and enables the menu item again.
TEST(InformationWindowX11, ShowsTheTagsOfThePlayingFile) {
    qub::test::ProgramFolder folder;
    const QString clip = qub::test::MediaClips::get().clip("cbr.mp3").path;
    ASSERT_FALSE(clip.isEmpty()) << "no MP3 clip";
    const QString song = folder.file("tagged.mp3");
    QFile file(song);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(qub::test::id3v2_tag(3, {{"TIT2", qub::test::id3v2_utf16("新しい題")}}) +
               qub::read_file_bytes(clip).value_or(QByteArray()) +
               qub::test::id3_block({.title = "Old title", .artist = "Band"}));
    file.close();

    qub::Application player(folder.path(), qub::CommandLine{}, qub::real_player_services());
    ASSERT_TRUE(player.start());
    player.playlist_window().store().set_lists({song});
    player.mailbox().post("6");
    ASSERT_TRUE(wait_for(
        [&] { return player.state().playback.play_state == qub::PlayState::Playing; }, 15000));
    EXPECT_TRUE(player.state().speech.text.startsWith("\"新しい題\""))
        << player.state().speech.text.toStdString();
    EXPECT_EQ(player.tray_icon().icon().toolTip(), "Q,U,B, DovazIzadur\n新しい題\nBand");

    QAction* item = player.menus().information;
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    qub::TrackInfoWindow& track_info_window = player.track_info_window();
    ASSERT_TRUE(wait_for([&] { return track_info_window.isVisible(); }, 5000));
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(track_info_window.windowTitle(), "MP3/MIDI 情報：tagged.mp3");
    EXPECT_EQ(track_info_window.box(0)->text(), "新しい題");
    EXPECT_EQ(track_info_window.box(1)->text(), "Band");
    EXPECT_EQ(track_info_window.box(0)->palette().color(QPalette::Base), QColor(255, 255, 255));
    // No tag has an album: the box is empty, and white, since the file has tags.
    EXPECT_EQ(track_info_window.box(2)->text(), "");
    EXPECT_EQ(track_info_window.box(2)->palette().color(QPalette::Base), QColor(255, 255, 255));
    track_info_window.close();
    EXPECT_FALSE(track_info_window.isVisible());
    EXPECT_TRUE(item->isEnabled());
    player.shutdown();
}

} // namespace
