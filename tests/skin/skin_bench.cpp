// Figures for the skin: reading the largest skin we expect (every directive, ten sequences,
// 99 touch areas) and the cost of one face frame tick, with and without reading the frame's
// picture file. Not a test; run by hand with an optimised build:
//   build/tests/skin/skin_bench
#include "common/text_codec.h"
#include "skin/face_animator.h"
#include "skin/random_source.h"
#include "skin/skin_check.h"
#include "skin/skin_file.h"
#include "tests/support/stepping_time.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds one skin holding every directive: 40 face pictures, 16 button images, ten sequences of 60
// frames with an "rnd20" pause, and five event blocks. It adds a time block and 99 touch areas of
// 20 lines each, then encodes the text in CP932.
QByteArray largest_skin() {
    QString s = QStringLiteral("#qubskin\r\n#system=200\r\n#form=back.png\r\n#animewait=16\r\n"
                               "#repeat=1,2,r0.png,r1.png,r2.png,r3.png,r4.png,r5.png\r\n"
                               "#seekbar=3,4,bar.png,k0.png,k1.png\r\n#adjust=a,b,c,d,e\r\n"
                               "#vskin=v0.png,v1.png,5,6\r\n#icon=qub.ico\r\n"
                               "#mov=0.png,1.png,2.png,3.png,4.png,5.png,6.png,7.png,8.png\r\n"
                               "#min=n0.png,n1.png,7,8\r\n#exit=e0.png,e1.png,9,10\r\n"
                               "#menu=11,12,u0.png,u1.png\r\n#face=40");
    for (int i = 1; i <= 40; ++i)
        s += QStringLiteral(",face\\%1.png").arg(i);
    s += QStringLiteral("\r\n#buttonimage\r\n");
    for (int i = 0; i < 16; ++i)
        s += QStringLiteral("button%1.png\r\n").arg(i);
    s += QStringLiteral("#buttonposition\r\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r\n"
                        "#text=10,20,200,60,&HFFFFFF,9.75\r\n#number=1,2,3,4,0,ＭＳ ゴシック,12\r\n"
                        "#faceposition=13,14\r\n#start_anime\r\n1\r\n");
    for (int seq = 0; seq < 10; ++seq) {
        s += QStringLiteral("#anime=%1,60,100,rnd20").arg(seq);
        for (int f = 1; f <= 60; ++f)
            s += QStringLiteral(",anime\\%1\\%2.png").arg(seq).arg(f);
        s += QStringLiteral("\r\n");
    }
    for (const char* event : {"#play", "#pause", "#stop", "#error", "#version"}) {
        // "#version" gets no face-value line, while each other event gets "2a1" before its two
        // text lines.
        s += QString::fromLatin1(event) + (QStringView(u"#version") == QLatin1String(event)
                                               ? QStringLiteral("\r\n")
                                               : QStringLiteral("\r\n2a1\r\n"));
        s += QStringLiteral("今日も一緒に聴こうね。\r\nもう一曲どう？\r\n#/\r\n");
    }
    s += QStringLiteral("#time\r\na3\r\nいまは\r\n%\r\nだよ\r\n#/\r\n#touch\r\n99\r\n");
    for (int area = 1; area <= 99; ++area) {
        s += QStringLiteral("area%1,%1,%1,20,20,%2\r\n").arg(area).arg(area % 2);
        for (int line = 1; line <= 20; ++line)
            s += QStringLiteral("%1:なでなで\\nありがとう%2,%3a2\r\n")
                     .arg(line, 2, 10, QLatin1Char('0'))
                     .arg(line)
                     .arg(line % 40);
        s += QStringLiteral("%/\r\n");
    }
    // Encoding here makes the reader's timed work include decoding CP932 back to text.
    return qub::encode_cp932(s);
}

void BM_ReadLargestSkin(benchmark::State& state) {
    // The file is written once, before the timed loop, so each iteration measures only
    // read_skin_file on the same bytes.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("big.qsf")));
    file.open(QIODevice::WriteOnly);
    file.write(largest_skin());
    file.close();
    for (auto _ : state) {
        const std::optional<qub::ParsedSkin> skin = qub::read_skin_file(file.fileName());
        benchmark::DoNotOptimize(skin->directives.size());
    }
    // The file size is reported next to the time, so a change in the skin's size shows up beside a
    // change in speed.
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_ReadLargestSkin)->Unit(benchmark::kMillisecond);

// The face decodes the frame picture only when asked to. Comparing the two benchmark arguments
// separates the animator's own tick cost from the cost of reading the PNG.
class PictureFace final : public qub::FaceView {
public:
    explicit PictureFace(bool decode) : decode_(decode) {}
    void show_face_picture(int) override {}
    void show_frame_file(const QString& path) override {
        if (decode_)
            shown_ = QImage(path);
        // DoNotOptimize keeps the image, and the decode that fills it, from being optimised away.
        benchmark::DoNotOptimize(shown_);
    }

private:
    bool decode_;
    QImage shown_;
};

// One advance of 1 ms is one frame tick of a one-frame sequence with a 1 ms interval.
void BM_FrameTick(benchmark::State& state) {
    QTemporaryDir dir;
    // A 240×320 picture is saved once, so every decoding tick reads a real PNG file from disk.
    QImage frame(240, 320, QImage::Format_RGB32);
    frame.fill(qRgb(128, 64, 64));
    const QString path = dir.filePath(QStringLiteral("frame.png"));
    frame.save(path);
    qub::test::SteppingTime time;
    PictureFace face(state.range(0) != 0);
    qub::FaceAnimator animator(time, face, qub::system_random());
    // There is one sequence, number 1, with one frame, a 1 ms interval and pause rule "0", and the
    // frame's file is the saved picture.
    animator.define_sequence({0, 1, 1, 1, QStringLiteral("0"), {{path, path, 0}}});
    animator.set_animation_sequence(1);
    animator.start();
    time.advance(1000); // the pause tick starts the frames
    // With a single frame each tick shows the same file again, so under Arg(1) every iteration
    // decodes it.
    for (auto _ : state)
        time.advance(1);
}
// Arg(0) runs without decoding and Arg(1) with it, and both report in microseconds.
BENCHMARK(BM_FrameTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

// BENCHMARK_MAIN supplies main, so this file builds as a program of its own rather than into the
// test runner.
BENCHMARK_MAIN();
