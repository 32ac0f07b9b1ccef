// Figures for the playlist: reading a 10,000-entry M3U whose entries all exist, and filling the
// playlist window's editing list until the window has shown it. Not a test; run by hand:
//   QT_QPA_PLATFORM=offscreen build/tests/playlist/playlist_bench
#include "common/player_state.h"
#include "common/text_codec.h"
#include "common/text_util.h"
#include "playlist/playlist_file.h"
#include "playlist/playlist_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A temporary folder with `count` empty media files in "m" and "list.m3u" naming them the way
// an extended M3U does: an information line, then the path relative to the list.
QString write_list(const QTemporaryDir& dir, int count) {
    QDir(dir.path()).mkpath(QStringLiteral("m"));
    QStringList lines = {QStringLiteral("#EXTM3U")};
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("曲%1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        QFile(dir.filePath(QStringLiteral("m/") + name)).open(QIODevice::WriteOnly);
        lines.append(QStringLiteral("#EXTINF:200,Title %1").arg(i));
        lines.append(QStringLiteral("m\\") + name);
    }
    const QString path = dir.filePath(QStringLiteral("list.m3u"));
    QFile list(path);
    if (list.open(QIODevice::WriteOnly))
        list.write(qub::encode_cp932(qub::join_crlf(lines)));
    return path;
}

void BM_ReadM3u(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString list = write_list(dir, int(state.range(0)));
    for (auto _ : state) {
        const auto result = qub::read_playlist_file(list, qub::ListReadMode::Load, dir.path());
        if (result.entries.size() != state.range(0))
            state.SkipWithError("entries missing");
        benchmark::DoNotOptimize(result.entries.constData());
    }
}
BENCHMARK(BM_ReadM3u)->Arg(10000)->Unit(benchmark::kMillisecond);

// Answers the open dialog with one list file.
class ChooseList final : public qub::PlaylistDialogs {
public:
    explicit ChooseList(QString path) : path_(std::move(path)) {}
    QStringList choose_files(QWidget*, const QString&, const QString&, bool) override {
        return {path_};
    }
    QString choose_folder(QWidget*, const QString&) override { return {}; }
    QString choose_save_path(QWidget*, const QString&, const QString&) override { return {}; }
    bool ask_yes_no(QWidget*, const QString&, const QString&) override { return true; }
    void warn(QWidget*, const QString&, const QString&) override {}

private:
    QString path_;
};

// The rest of the player, left out of the timing.
struct QuietPort final : qub::PlaylistWindowPort {
    void post(const QString&) override {}
    void set_playlist_item_enabled(bool) override {}
    void set_main_enabled(bool) override {}
    void show_main() override {}
    bool extension_filter_on() const override { return true; }
    double twips_per_pixel(const QWidget&) const override { return 15.0; }
};

// Times `fill` on a new playlist window, whose open dialog chooses `list`, until the window has
// shown the rows. Building and destroying the window are not counted.
void time_filling(benchmark::State& state, const QString& list,
                  const std::function<void(qub::PlaylistWindow&)>& fill) {
    for (auto _ : state) {
        state.PauseTiming();
        qub::PlayerState player;
        QuietPort host;
        qub::PlaylistStore store(player.playback);
        auto form = std::make_unique<qub::PlaylistWindow>(store, player.playback, host,
                                                          std::make_unique<ChooseList>(list));
        state.ResumeTiming();
        fill(*form);
        form->show_playlist(false);
        QApplication::processEvents();
        form->findChild<QListView*>(QStringLiteral("list"))->viewport()->repaint();
        if (form->store().editing().count() != state.range(0))
            state.SkipWithError("rows missing");
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}

// Adds the entries to the empty editing list of the playlist window.
void BM_FillEditor(benchmark::State& state) {
    QStringList entries;
    for (int i = 0; i < state.range(0); ++i)
        entries.append(QStringLiteral("/home/user/音楽/アルバム/曲%1.mp3").arg(i));
    time_filling(state, {}, [&entries](qub::PlaylistWindow& form) { form.store().add(entries); });
}
BENCHMARK(BM_FillEditor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// "リスト読み込み" of an M3U whose entries all exist.
void BM_LoadListIntoEditor(benchmark::State& state) {
    const QTemporaryDir dir;
    time_filling(state, write_list(dir, int(state.range(0))), [](qub::PlaylistWindow& form) {
        form.findChild<QPushButton*>(QStringLiteral("load_list"))->click();
    });
}
BENCHMARK(BM_LoadListIntoEditor)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
