// Figures of the tag reading for bench/tags.sh: the time a load spends reading one file's tags
// (MediaInfo::read_tags), for each kind of tagged file in FOLDER/copies/NAME/, every copy read
// once per iteration.
//   tags_bench FOLDER [Google Benchmark options]
#include "common/player_state.h"
#include "info/media_info.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

class NoInfoWindow final : public qub::InfoView {
public:
    void show_caption(const QString&) override {}
    void show_box(int, const qub::InfoBox&) override {}
};

void read_every_file(benchmark::State& state, const QStringList& files) {
    qub::TrackInfoState info;
    NoInfoWindow window;
    qub::MediaInfo reader(info, window);
    for (auto _ : state) {
        for (const QString& file : files)
            reader.read_tags(file);
        benchmark::DoNotOptimize(reader.box(qub::MediaInfo::Title));
    }
    // Seconds per file, shown beside the time of the whole set.
    state.counters["per_file"] =
        benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tags_bench FOLDER [benchmark options]\n");
        return 2;
    }
    const QDir copies(QString::fromLocal8Bit(argv[1]));
    for (const QString& name : copies.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QStringList files;
        const QDir kind(copies.filePath(name));
        for (const QString& file : kind.entryList(QDir::Files))
            files.append(kind.filePath(file));
        benchmark::RegisterBenchmark(name.toStdString().c_str(), read_every_file, files)
            ->Unit(benchmark::kMillisecond);
    }
    argv[1] = argv[0];
    --argc;
    ++argv;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
