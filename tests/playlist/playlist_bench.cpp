// Figures for the playlist: reading a 10,000-entry M3U whose entries all exist, and filling the
// editing list until a list view has shown it. Not a test; run by hand:
//   QT_QPA_PLATFORM=offscreen build/tests/playlist/playlist_bench
#include "common/player_state.h"
#include "common/text_codec.h"
#include "common/text_util.h"
#include "playlist/playlist_file.h"
#include "playlist/playlist_store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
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

// Adds the entries to an empty editing list shown in a list view set up as the editor's is
// (uniform row heights, extended selection), until the view has painted.
void BM_FillEditor(benchmark::State& state) {
    QStringList entries;
    for (int i = 0; i < state.range(0); ++i)
        entries.append(QStringLiteral("/home/user/音楽/アルバム/曲%1.mp3").arg(i));
    for (auto _ : state) {
        qub::PlayerState player;
        qub::PlaylistStore store(player);
        QListView view;
        view.setUniformItemSizes(true);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setModel(&store.editing());
        view.resize(473, 239);
        store.add(entries);
        view.show();
        QApplication::processEvents();
        view.viewport()->repaint();
        if (store.editing().count() != state.range(0))
            state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_FillEditor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
