#include "app/application.h"
#include "tests/support/desktop_program.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr int kBeatMs = 500; // the click track's 120 bpm

// The default skin's Rumi on the test run's real X server, playing a click track into the
// sound server's null sink: the face is read back from the window, probe by probe.
class BeatX11 : public ::testing::Test {
protected:
    void SetUp() override {
        song = folder.file(u"clicks.wav"_s);
        // 80 Hz ticks of 100 ms every half second: a kick the low band hears.
        QProcess encode;
        encode.start(u"gst-launch-1.0"_s,
                     {u"-q"_s, u"audiotestsrc"_s, u"num-buffers=300"_s, u"samplesperbuffer=4410"_s,
                      u"wave=ticks"_s, u"freq=80"_s, u"sine-periods-per-tick=8"_s,
                      u"tick-interval=500000000"_s, u"!"_s, u"audio/x-raw,rate=44100,channels=2"_s,
                      u"!"_s, u"wavenc"_s, u"!"_s, u"filesink"_s, u"location="_s + song});
        ASSERT_TRUE(encode.waitForFinished(30000));
        ASSERT_EQ(encode.exitCode(), 0);
        // The nod's first frame, the dip on the beat; the second one stays until the next beat.
        dip = QImage(folder.file(u"skin/default/nod1.png"_s)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(dip.isNull());

        player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{1, {song}},
                                                    qub::real_player_services());
        ASSERT_TRUE(player->start());
        face = player->main_window().findChild<QLabel*>(u"face"_s);
        ASSERT_NE(face, nullptr);
        ASSERT_TRUE(qub::test::wait_for(
            [this] { return player->state().playback.play_state == qub::PlayState::Playing; },
            20000));
    }

    // Whether the window shows the dip where the face is: the pixels of the frame that are not
    // the mask colour, read from the window on the X server.
    bool nodding() {
        const QPoint at = face->mapTo(&player->main_window(), QPoint(0, 0));
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(player->main_window().winId(), at.x(), at.y(),
                                              face->width(), face->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        if (shown.size() != dip.size())
            return false;
        qint64 same = 0;
        qint64 drawn = 0;
        for (int y = 0; y < dip.height(); y += 2) {
            for (int x = 0; x < dip.width(); x += 2) {
                const QRgb pixel = dip.pixel(x, y) & 0xFFFFFF;
                if (pixel == 0x804040)
                    continue;
                ++drawn;
                same += (shown.pixel(x, y) & 0xFFFFFF) == pixel;
            }
        }
        return drawn > 0 && same * 100 >= drawn * 97;
    }

    // Watches the face for ms: the times (ms from now) at which a nod began.
    std::vector<qint64> nods_seen(int ms) {
        std::vector<qint64> starts;
        QElapsedTimer clock;
        clock.start();
        bool was = false;
        while (clock.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            const bool now = nodding();
            if (now && !was)
                starts.push_back(clock.elapsed());
            was = now;
        }
        return starts;
    }

    qub::test::ProgramFolder folder;
    QString song;
    QImage dip;
    std::unique_ptr<qub::Application> player;
    QLabel* face = nullptr;
};

TEST_F(BeatX11, RumiNodsInStepWithTheClicksAndStopsWhenPaused) {
    // The play face runs first: two seconds' wait and one sway.
    nods_seen(5000);
    const std::vector<qint64> starts = nods_seen(6000);
    ASSERT_GE(starts.size(), 8u) << "nods seen: " << starts.size();
    // The probes run on the player's own thread, so on a busy machine a nod may be seen up to
    // a frame or two late; over the whole watch the nods keep the clicks' tempo, one per click.
    std::vector<qint64> gaps;
    for (std::size_t i = 1; i < starts.size(); ++i)
        gaps.push_back(starts[i] - starts[i - 1]);
    const qint64 span = starts.back() - starts.front();
    const qint64 clicks = (span + kBeatMs / 2) / kBeatMs;
    EXPECT_LE(clicks - qint64(gaps.size()), 2) << ::testing::PrintToString(gaps);
    EXPECT_NEAR(double(span) / double(clicks), kBeatMs, 25) << ::testing::PrintToString(gaps);
    EXPECT_GE(*std::min_element(gaps.begin(), gaps.end()), kBeatMs / 2)
        << ::testing::PrintToString(gaps);

    const qub::ImageButton* pause = player->main_window().button(qub::Button::Pause);
    const QPoint centre = pause->mapToGlobal(pause->rect().center());
    QProcess click;
    click.start(u"xdotool"_s, {u"mousemove"_s, QString::number(centre.x()),
                               QString::number(centre.y()), u"click"_s, u"1"_s});
    ASSERT_TRUE(qub::test::wait_for([&] { return click.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(qub::test::wait_for(
        [this] { return player->state().playback.play_state == qub::PlayState::Paused; }));
    nods_seen(300); // a beat heard just before the pause may still show
    EXPECT_TRUE(nods_seen(3000).empty());
}

} // namespace
