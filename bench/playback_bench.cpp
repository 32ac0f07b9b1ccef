// Plays one file through the media device and the transport, as the player does, for the
// figures of bench/playback.sh: prints "ready EPOCH_MS" once the file is loaded, "playing" once
// it plays, and ends after SECONDS.
#include "common/player_state.h"
#include "common/text_util.h"
#include "common/time_source.h"
#include "playback/media_device.h"
#include "playback/media_ops.h"
#include "playback/transport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <cstdio>

namespace {

// The main window's part, reduced to nothing.
class NoView final : public qub::TransportView {
public:
    void show_button_picture(Button, int) override {}
    void set_time_display(const QString&) override {}
    void set_speech_label(const QString&) override {}
    void clear_face() override {}
    void show_seek_knob(bool) override {}
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: playback_bench FILE SECONDS\n");
        return 2;
    }
    qub::MediaDevice device;
    qub::PlayerState state;
    qub::MediaOps ops(device, state);
    NoView view;
    qub::Transport transport(ops, state, view, qub::real_time_source());
    state.program_folder = QCoreApplication::applicationDirPath();
    state.current_file = args[1];
    state.speech_text = qub::file_name_part(args[1]);
    transport.mdload();
    if (state.track_length == 0)
        return 1;
    std::printf("ready %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    transport.play_release(Qt::LeftButton);
    std::printf("playing\n");
    std::fflush(stdout);
    QTimer::singleShot(args[2].toInt() * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
