// Figure for the karaoke: one step in word timing with smoothing, drawn by the real lyrics
// window (offscreen). Not a test; run by hand:
//   QT_QPA_PLATFORM=offscreen build/tests/info/karaoke_bench
#include "common/player_state.h"
#include "info/karaoke.h"
#include "info/lyrics_window.h"
#include "info/media_info.h"
#include "tests/support/stepping_time.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Swallows all media-info output, so only the lyrics path is measured.
class NoInfoWindow final : public qub::InfoView {
public:
    void show_caption(const QString&) override {}
    void show_box(int, const qub::InfoBox&) override {}
};

// A host fixed at karaoke on, smoothing on and speed 150. The loop hands positions to step itself,
// so this host always reports 0.
class BenchPort final : public qub::KaraokePort {
public:
    qint64 position_ms() override { return 0; }
    bool karaoke_off() const override { return false; }
    bool smoothing() const override { return true; }
    int speed() const override { return 150; }
    bool topmost() const override { return false; }
    void hide_message_box() override {}
};

// Three minutes of word-timed lines, a line every 4 s with four groups of words each.
QByteArray word_timed_lyrics() {
    QByteArray text;
    for (int line = 0; line < 45; ++line) {
        for (int group = 0; group <= 4; ++group) {
            const int hundredths = line * 400 + group * 90;
            text += QStringLiteral("[%1:%2:%3]")
                        .arg(hundredths / 6000, 2, 10, QLatin1Char('0'))
                        .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
                        .arg(hundredths % 100, 2, 10, QLatin1Char('0'))
                        .toLatin1();
            if (group < 4)
                text += "sing a word ";
        }
        text += "\r\n";
    }
    return text;
}

void BM_KaraokeStepWordTimingSmoothing(benchmark::State& state) {
    QTemporaryDir dir;
    QFile lyrics(dir.filePath(QStringLiteral("song.kra")));
    if (!lyrics.open(QIODevice::WriteOnly) || lyrics.write(word_timed_lyrics()) < 0) {
        state.SkipWithError("cannot write the lyrics");
        return;
    }
    lyrics.close();
    qub::PlayerState player;
    // Only the path of song.mp3 is set. song.kra sits beside it under the same stem, so
    // load_lyrics picks it up.
    player.playback.current_file = dir.filePath(QStringLiteral("song.mp3"));
    player.playback.play_state = qub::PlayState::Playing;
    NoInfoWindow info_window;
    qub::MediaInfo info(player.info, info_window);
    qub::LyricsWindow window;
    BenchPort host;
    qub::test::SteppingTime time;
    // Karaoke gets the playback and info state, the media info, the real lyrics window, the host
    // and the stepping clock. The clock keeps its own timer out of wall time.
    qub::Karaoke karaoke(player.playback, player.info, info, window, host, time);
    karaoke.load_lyrics();
    qint64 position = 0;
    for (auto _ : state) {
        karaoke.step(position);
        // At the wrap the lyrics are loaded again, so the next pass starts from the first line
        // instead of stepping past the last one.
        position = (position + qub::Karaoke::kStepMs) % 180000; // steps as the timer takes them
        if (position == 0)
            karaoke.load_lyrics();
    }
}
// Registers the benchmark with the library, which runs it from main.
BENCHMARK(BM_KaraokeStepWordTimingSmoothing);

} // namespace

int main(int argc, char** argv) {
    // The QApplication must exist before the LyricsWindow widgets are built, which is why the
    // header runs it with the offscreen platform.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
