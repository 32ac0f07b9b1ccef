/*
 * Drives Karaoke against recording fakes. LyricsRecord stands in for the lyrics window and logs
 * each change to the lyrics box, stamped with the stepping clock's time. PlayingPort reports a
 * playback position that runs with that clock, and KaraokeRig wires both to a PlayerState and a
 * temporary folder. Each test writes a lyrics file beside song.mp3 and calls play. It then either
 * advances the clock so the karaoke's own timer steps, or calls step directly through wipe_at.
 * Logged rows, overlay widths and title-strip positions are checked against hand-worked values,
 * with wipe widths written as 1 plus the uncovered pixels and 553 for a whole line.
 */
#include "common/player_state.h"
#include "info/karaoke.h"
#include "info/media_info.h"
#include "tests/info/fixtures.h"
#include "tests/support/stepping_time.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

namespace qub {
namespace {

// Maps the four karaoke colours to words so log entries read as plain text. Any other colour keeps
// its #rrggbb name.
QString colour_name(const QColor& colour) {
    const std::map<QRgb, QString> names{{kWordLineColour.rgb(), "white"},
                                        {kLineTimingColour.rgb(), "pink"},
                                        {kPreviewColour.rgb(), "grey"},
                                        {kSungColour.rgb(), "green"}};
    const auto found = names.find(colour.rgb());
    return found == names.end() ? colour.name() : found->second;
}

// The lyrics window as the karaoke leaves it, with a log of what reached the lyrics box (a row
// drawn again with the same text and colour is kept by the box and not logged). Text is 10
// pixels a character, the title 12 and the artist 8.
class LyricsRecord final : public LyricsView {
public:
    explicit LyricsRecord(const test::SteppingTime& time) : time_(time) {}

    // Returns the log and empties it, so each expectation sees only what happened since the last
    // take.
    QStringList take() { return std::exchange(log_, {}); }

    void set_tall_layout(bool on) override { tall = on; }
    void show_window(bool on_top) override {
        shown = true;
        topmost = on_top;
    }
    void hide_window() override { shown = false; }
    void restore_window() override {}
    void clear_box() override {
        rows = {};
        log("clear");
    }
    void draw_row(int row, const QString& text, const QColor& colour) override {
        const QString entry = QString("row%1 %2 %3").arg(row).arg(colour_name(colour), text);
        // rows is indexed from row 1, so only rows 1 and 2 fit. A redraw that matches the stored
        // entry is dropped before logging.
        if (rows[row - 1] == entry)
            return;
        rows[row - 1] = entry;
        log(entry);
    }
    int box_inner_width() const override { return 553; }
    void clear_overlay() override { overlay_text.clear(); }
    void set_overlay_width(int width) override { overlay_width = width; }
    void draw_overlay(const QString& text) override { overlay_text = text; }
    void set_overlay_shown(bool) override {}
    // Ten pixels a character, so "Hel" is 30 pixels and "Hello" is 50, against the 553-pixel box.
    int text_width(const QString& text) const override { return 10 * int(text.size()); }
    void set_title(const QString& text) override { title = text; }
    void set_artist(const QString& text) override { artist = text; }
    void set_title_x(int x) override { title_x = x; }
    void set_artist_x(int x) override { artist_x = x; }
    int title_width() const override { return 12 * int(title.size()); }
    int artist_width() const override { return 8 * int(artist.size()); }
    int strip_inner_width() const override { return 553; }

    bool tall = false, shown = false, topmost = false;
    std::array<QString, 2> rows;
    // Starts at 1 and keeps that value until the karaoke sets a width.
    int overlay_width = 1;
    QString overlay_text, title, artist;
    int title_x = 0, artist_x = 0;

private:
    // Stamps entries with clock time, not playback position. Tests that call step directly leave
    // the clock still, so their entries all read 0.
    void log(const QString& entry) { log_ << QString::number(time_.now_ms()) + ' ' + entry; }
    const test::SteppingTime& time_;
    QStringList log_;
};

class NoInfoWindow final : public InfoView {
public:
    void show_caption(const QString&) override {}
    void show_box(int, const InfoBox&) override {}
};

// The player around the karaoke: the track plays from the moment it starts, with the clock.
class PlayingPort final : public KaraokePort {
public:
    explicit PlayingPort(const test::SteppingTime& time) : time_(time) {}
    // Position is clock time since play set started. Moving started forward moves the position
    // back, which is how a jump back is made.
    qint64 position_ms() override { return time_.now_ms() - started; }
    bool karaoke_off() const override { return off; }
    bool smoothing() const override { return smooth; }
    int speed() const override { return sk; }
    bool topmost() const override { return on_top; }
    void hide_message_box() override { ++message_box_hides; }

    qint64 started = 0;
    bool off = false, smooth = true, on_top = false;
    int sk = 150;
    int message_box_hides = 0;

private:
    const test::SteppingTime& time_;
};

// Members are built in declaration order: info needs state and info_window, and karaoke needs
// everything above it. Reordering them would hand out references to unbuilt members.
struct KaraokeRig {
    test::InfoFiles files;
    test::SteppingTime time;
    PlayerState state;
    NoInfoWindow info_window;
    MediaInfo info{state.info, info_window};
    LyricsRecord view{time};
    PlayingPort host{time};
    Karaoke karaoke{state.playback, state.info, info, view, host, time};

    // Starts song.mp3 now, with the lyrics file of that name beside it.
    void play(const QByteArray& lyrics, const QString& name = "song.txt") {
        // Only the lyrics file is written; song.mp3 exists only as a path.
        files.write(name, lyrics);
        state.playback.current_file = files.path("song.mp3");
        state.playback.play_state = PlayState::Playing;
        // started is set before load_lyrics so the position reads 0 at the start.
        host.started = time.now_ms();
        karaoke.load_lyrics();
    }
    // The overlay's width after a step at each position, by position.
    std::map<qint64, int> wipe_at(qint64 from, qint64 to, qint64 every) {
        std::map<qint64, int> widths;
        // Steps from `from` to `to` inclusive, every `every` ms, reading overlay_width after each
        // step. For example, 0 to 6000 by 25 gives 241 samples.
        for (qint64 p = from; p <= to; p += every) {
            karaoke.step(p);
            widths[p] = view.overlay_width;
        }
        return widths;
    }
};

// Karaoke off, no timed line, or a ratio that is empty or not a number each leave the window, the
// state flag and the step timer all off.
TEST(Kasik, ShowsTheWindowOnlyForAUsableLyricsFile) {
    const struct {
        const char* name;
        QByteArray lyrics;
        bool karaoke_off;
        bool active;
    } rows[] = {
        {"lines", "[00:01:00]a\r\n", false, true},
        {"karaoke off", "[00:01:00]a\r\n", true, false},
        {"no timed line", "@TITLE=x\r\n", false, false},
        {"ratio not a number", "@TIMERATIO=1.o\r\n[00:01:00]a\r\n", false, false},
        {"empty ratio", "@TIMERATIO=\r\n[00:01:00]a\r\n", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KaraokeRig rig;
        rig.host.off = row.karaoke_off;
        rig.play(row.lyrics);
        EXPECT_EQ(rig.karaoke.active(), row.active);
        EXPECT_EQ(rig.state.info.lyrics_window_shown, row.active);
        EXPECT_EQ(rig.view.shown, row.active);
        EXPECT_EQ(rig.karaoke.step_timer().is_active(), row.active);
    }
    // A media file with nothing beside it shows no window, and the host's message box is hidden
    // once.
    KaraokeRig none;
    none.state.playback.current_file = none.files.path("alone.mp3");
    none.karaoke.load_lyrics();
    EXPECT_FALSE(none.karaoke.active());
    EXPECT_FALSE(none.view.shown);
    EXPECT_EQ(none.host.message_box_hides, 1);
}

// The MIDI file's type-5 meta event gives word timing. A song.txt beside it takes over with line
// timing. Once it is removed and karaoke is off, nothing is active.
TEST(Kasik, AMidiFileSingsItsOwnWordsUnlessALyricsFileIsBesideIt) {
    KaraokeRig rig;
    rig.state.playback.current_file =
        rig.files.write("song.mid", test::midi_file({test::meta_event(5, "Hi")}));
    rig.state.playback.play_state = PlayState::Playing;
    rig.karaoke.load_lyrics();
    EXPECT_TRUE(rig.karaoke.active());
    EXPECT_TRUE(rig.karaoke.word_timing());
    EXPECT_EQ(rig.karaoke.current_text(), "Hi");

    rig.files.write("song.txt", "[00:01:00]From the file\r\n");
    rig.karaoke.load_lyrics();
    EXPECT_TRUE(rig.karaoke.active());
    EXPECT_FALSE(rig.karaoke.word_timing());

    QFile::remove(rig.files.path("song.txt"));
    rig.host.off = true;
    rig.karaoke.load_lyrics();
    EXPECT_FALSE(rig.karaoke.active());
}

// Without title headers the strip stays short. Headers in any letter case make it tall, with the
// title at x 2 and the artist after 5 title characters of 12 pixels and an 8-pixel gap: 2 + 60 + 8
// = 70.
TEST(Kasik, TitleStripFromTheFileOrTheTag) {
    KaraokeRig rig;
    rig.host.on_top = true;
    rig.play("[00:01:00]a\r\n");
    EXPECT_FALSE(rig.view.tall);
    EXPECT_TRUE(rig.view.topmost);

    rig.play("@title=Night\r\n@ARTIST=Band\r\n[00:01:00]a\r\n");
    EXPECT_TRUE(rig.view.tall);
    EXPECT_EQ(rig.view.title, "Night");
    EXPECT_EQ(rig.view.title_x, 2);
    EXPECT_EQ(rig.view.artist_x, 2 + 12 * 5 + 8);

    // No title in the file: the tag's title and artist, without their end blanks.
    rig.files.write("song.mp3",
                    test::body_bytes(200) +
                        test::id3_block({.title = "  Tagged", .artist = "Singer", .pad = ' '}));
    // The tags are read before play so the tag title is known when the strip is laid out. The
    // blank-padded block also leads the title with two blanks.
    rig.info.read_tags(rig.files.path("song.mp3"));
    rig.play("[00:01:00]a\r\n");
    EXPECT_TRUE(rig.view.tall);
    EXPECT_EQ(rig.view.title, "Tagged");
    EXPECT_EQ(rig.view.artist, "Singer");
    EXPECT_FALSE(rig.karaoke.marquee_timer().is_active());
}

// The artist alone is 70 × 8 = 560 pixels, wider than the 553-pixel strip, so the marquee timer
// runs. The artist keeps its place after the 12-pixel title and the 8-pixel gap.
TEST(Kasik, ALongArtistRunsTheMarqueeToAndFro) {
    KaraokeRig rig;
    rig.play("@TITLE=T\r\n@ARTIST=" + QByteArray(70, 'a') + "\r\n[00:01:00]a\r\n");
    ASSERT_TRUE(rig.karaoke.marquee_timer().is_active());
    EXPECT_EQ(rig.karaoke.marquee_timer().interval(), Karaoke::kMarqueeMs);
    int lowest = 0, highest = 0;
    for (int tick = 0; tick < 100; ++tick) {
        rig.time.advance(Karaoke::kMarqueeMs);
        lowest = std::min(lowest, rig.view.title_x);
        highest = std::max(highest, rig.view.title_x);
        EXPECT_EQ(rig.view.artist_x, rig.view.title_x + 12 + 8);
    }
    // Left until the artist's end is 8 pixels inside the strip, then right until the title
    // stands at 8.
    EXPECT_EQ(lowest, -36);
    EXPECT_EQ(highest, 8);
}

// A line is previewed in grey on row 2, or on row 1 before the first line, two seconds ahead. At
// its time the box clears and the line turns pink on row 1. The untagged line "no tag here" is
// skipped.
TEST(KaraokeStep, LineTimingPreviewsTwoSecondsAheadAndChangesOnTime) {
    KaraokeRig rig;
    rig.play("@TITLE=T\r\n[00:05:00]One\r\nno tag here\r\n[00:06:00]Two\r\n[00:10:00]Three\r\n");
    rig.view.take();
    // Running to 12 s covers every line change. The Two preview comes at 5030, the first step
    // after One takes row 1 at 5000, since Two's preview time of 4000 has already passed.
    rig.time.advance(12000);
    // Between lines the step wakes for the next preview or line change; two lines a second
    // apart get their preview at the next step.
    EXPECT_EQ(rig.view.take(),
              (QStringList{"3000 row1 grey One", "5000 clear", "5000 row1 pink One",
                           "5030 row2 grey Two", "6000 clear", "6000 row1 pink Two",
                           "8000 row2 grey Three", "10000 clear", "10000 row1 pink Three"}));
    // The last line stays: the end of the file is never reached.
    rig.time.advance(60000);
    EXPECT_EQ(rig.view.take(), QStringList{});
}

TEST(KaraokeStep, WordTimingPreviewLineChangeAndWipe) {
    KaraokeRig rig;
    rig.play("[00:01:00]Hel[00:02:00]lo[00:03:00]\r\n[00:04:00]wor[00:04:50]ld[00:05:00]\r\n");
    rig.view.take();
    rig.time.advance(1500);
    // At 1.48 s, the last step, 0.48 of "Hel" (30 pixels) is uncovered.
    EXPECT_EQ(rig.view.overlay_width, 1 + 14);
    EXPECT_EQ(rig.view.overlay_text, "Hello");
    // The world preview, due 2 s before 4.00 s, lands at the first step after 2000.
    rig.time.advance(4500);
    EXPECT_EQ(rig.view.take(),
              (QStringList{"30 row1 grey Hello", "1000 clear", "1000 row1 white Hello",
                           "2020 row2 grey world", "4000 clear", "4000 row1 white world"}));
    EXPECT_EQ(rig.view.overlay_width, 553); // the line has ended
}

// Hel runs from 0 to 1 s at 30 pixels, lo from 1 to 2 s at 20, and " world" from 2 to 5 s. At each
// group end the width is exact at either step rate, and it never shrinks between steps.
TEST(KaraokeStep, SmoothWipeReachesEachGroupEndOnTimeAtAnyRate) {
    const QByteArray lyrics = "[00:00:00]Hel[00:01:00]lo[00:02:00] world[00:05:00]\r\n";
    for (const int every : {25, 100}) {
        SCOPED_TRACE(every);
        KaraokeRig rig;
        rig.play(lyrics);
        const std::map<qint64, int> wipe = rig.wipe_at(0, 6000, every);
        EXPECT_EQ(wipe.at(1000), 1 + 30);
        EXPECT_EQ(wipe.at(2000), 1 + 30 + 20);
        EXPECT_EQ(wipe.at(6000), 553);
        int before = 0;
        for (const auto& [position, width] : wipe) {
            EXPECT_GE(width, before) << position;
            before = width;
        }
    }
    // Steps too seldom to take the characters one by one still end the line on time.
    KaraokeRig slow;
    // Ten characters in 1 s, stepped every 250 ms, still give the full 553 at 1000.
    slow.play("[00:00:00]abcdefghij[00:01:00]\r\n");
    EXPECT_EQ(slow.wipe_at(0, 1000, 250).at(1000), 553);
    // The speed setting scales the wipe (150 is neutral).
    KaraokeRig fast;
    // At speed 200 against the neutral 150, the width at 1 s is 30 × 200 / 150 = 40 pixels instead
    // of 30.
    fast.host.sk = 200;
    fast.play(lyrics);
    EXPECT_EQ(fast.wipe_at(0, 1000, 100).at(1000), 1 + 40);
}

// The closing tag of cd (1.00) comes before its start (2.00), so the parse gives it 2.00 and cd
// lasts no time.
TEST(KaraokeStep, AGroupWhoseClosingTagIsEarlierLastsNoTime) {
    KaraokeRig rig;
    rig.play("[00:00:00]ab[00:02:00]cd[00:01:00]ef[00:03:00]\r\n");
    // At 1.9 s, 0.95 of ab's 20 pixels is 19. At 2.1 s, ab and cd are both full, and ef, running
    // from 2 s to 3 s, is 0.1 in: 2 pixels.
    const std::map<qint64, int> wipe = rig.wipe_at(0, 2100, 100);
    EXPECT_EQ(wipe.at(1900), 1 + 19);
    // "cd" is uncovered at once right after "ab", and "ef" has begun.
    EXPECT_EQ(wipe.at(2100), 1 + 20 + 20 + 2);
}

// Without smoothing, the sung part is drawn as a growing green row 1. The last group has no
// closing tag, so it lasts one hundredth and its characters follow one per step.
TEST(KaraokeStep, WithoutSmoothingALineWithoutClosingTagEndsACharacterPerTick) {
    KaraokeRig rig;
    rig.host.smooth = false;
    rig.play("[00:00:00]Hel[00:01:00]lo\r\n");
    rig.view.take();
    rig.wipe_at(0, 1500, 100);
    EXPECT_EQ(rig.view.take(), (QStringList{"0 row1 grey Hello", "0 clear", "0 row1 white Hello",
                                            "0 row1 green H", "0 row1 green He", "0 row1 green Hel",
                                            "0 row1 green Hell", "0 row1 green Hello"}));
}

TEST(KaraokeStep, AJumpBackReloadsAndDrawsTheRightLineOnly) {
    KaraokeRig rig;
    const QByteArray lyrics = "[00:01:00]aa[00:02:00]\r\n[00:02:00]bb[00:03:00]\r\n"
                              "[00:03:00]cc[00:04:00]\r\n[00:09:00]dd\r\n";
    rig.play(lyrics);
    rig.time.advance(3500);
    ASSERT_EQ(rig.view.rows[0], "row1 white cc");
    rig.view.take();
    // The rewind release: back to 1.5 s, the flag, then the loader again.
    rig.host.started += 2000;
    rig.karaoke.set_resync_flag();
    rig.karaoke.load_lyrics();
    // load_lyrics clears the box at once. The steps that follow clear it again and then draw aa as
    // the current line and bb as its preview, and the resync flag is cleared along the way.
    rig.time.advance(150);
    EXPECT_FALSE(rig.karaoke.resync_flag());
    EXPECT_EQ(rig.view.take(),
              (QStringList{"3500 clear", "3530 clear", "3560 row1 white aa", "3590 row2 grey bb"}));
    // The wipe stands where the position is: 0.65 of "aa" at 1.65 s.
    EXPECT_EQ(rig.view.overlay_width, 1 + 13);
}

// The step timer starts with play and stops at the first tick after playback stops. It stays off
// when the reloaded lyrics have no timed line.
TEST(KaraokeStep, OwnTimerRunsOnlyWhileLyricsAreActiveAndPlaying) {
    KaraokeRig rig;
    EXPECT_FALSE(rig.karaoke.step_timer().is_active());
    rig.play("[00:00:50]x[00:01:00]\r\n");
    EXPECT_TRUE(rig.karaoke.step_timer().is_active());
    EXPECT_EQ(rig.karaoke.step_timer().interval(), Karaoke::kStepMs);
    rig.state.playback.play_state = PlayState::Stopped;
    rig.time.advance(Karaoke::kStepMs);
    EXPECT_FALSE(rig.karaoke.step_timer().is_active());
    rig.state.playback.play_state = PlayState::Playing;
    rig.files.write("song.txt", "nothing timed\r\n");
    rig.karaoke.load_lyrics();
    EXPECT_FALSE(rig.karaoke.step_timer().is_active());
}

} // namespace
} // namespace qub
