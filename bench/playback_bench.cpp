// Plays one file through the media device and the transport, as the player does, for the
// figures of bench/playback.sh: prints "ready EPOCH_MS" once the file is loaded, "playing" once
// it plays, and ends after SECONDS. With a size WxH, a picture is shown in a video surface of
// that size, filled as the movie window fills its picture box.
#include "app/windows/video_view.h"
#include "common/player_state.h"
#include "common/text_util.h"
#include "common/time_source.h"
#include "playback/media_device.h"
#include "playback/media_ops.h"
#include "playback/transport.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <cstdio>
#include <memory>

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

// The rest of the player, reduced to nothing but the movie window's fill of the surface.
class QuietPlayer final : public qub::Announcer,
                          public qub::LoadPort,
                          public qub::PlaylistPort,
                          public qub::TagPort,
                          public qub::MovieWindowPort,
                          public qub::SeekBarPort,
                          public qub::TrackEnd {
public:
    qub::MediaOps* ops = nullptr;
    qub::VideoView* surface = nullptr;

    void apply_face_value(const QString&, qub::FaceMode) override {}
    void speak(const QString&) override {}
    bool auto_play() const override { return false; }
    void hide_message_box() override {}
    void enter_single_file_mode() override {}
    void highlight_current_row() override {}
    QString applied_entry(int) const override { return {}; }
    void read_tags(const QString&) override {}
    QString midi_check(const QString&) override { return {}; }
    QString midi_read(const QString&) override { return {}; }
    void setup(QSize, bool) override {
        if (!surface)
            return;
        ops->media_attach(1);
        ops->media_fill(surface->width(), surface->height());
    }
    void no_picture() override {}
    void hide() override {}
    bool shown() const override { return false; }
    void reset() override {}
    void move_knob(qint64) override {}
    void end_of_track() override {}
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: playback_bench FILE SECONDS [WxH]\n");
        return 2;
    }
    const bool picture = argc == 4;
    std::unique_ptr<QCoreApplication> app;
    if (picture)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    const QStringList args = QCoreApplication::arguments();

    qub::MediaDevice device;
    qub::PlayerState state;
    qub::NoLyrics lyrics;
    qub::MediaOps ops(device, state.playback, state.program, lyrics);
    NoView view;
    QuietPlayer quiet;
    quiet.ops = &ops;
    qub::Transport transport(ops, {state.playback, state.info, state.skin, state.program.places},
                             view, qub::real_time_source(),
                             {quiet, quiet, quiet, quiet, lyrics, quiet}, quiet, quiet);
    std::unique_ptr<qub::VideoView> surface;
    if (picture) {
        const QStringList size = args[3].split(u'x');
        surface = std::make_unique<qub::VideoView>();
        surface->resize(size.value(0).toInt(), size.value(1).toInt());
        surface->show();
        device.register_surface(1, &surface->surface());
        quiet.surface = surface.get();
    }
    state.program.places = qub::FilePlaces(QCoreApplication::applicationDirPath());
    state.playback.current_file = args[1];
    state.playback.current_file_name = qub::file_name_part(args[1]);
    transport.load_current_file();
    if (state.playback.track_length == 0)
        return 1;
    std::printf("ready %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    transport.play_release(Qt::LeftButton);
    std::printf("playing\n");
    std::fflush(stdout);
    QTimer::singleShot(args[2].toInt() * 1000, app.get(), &QCoreApplication::quit);
    return app->exec();
}
