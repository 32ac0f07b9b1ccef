#pragma once

#include "playback/media_engine.h"

#include <QElapsedTimer>
#include <QObject>
#include <memory>
#include <thread>

using GstElement = struct _GstElement;
using GstMessage = struct _GstMessage;

namespace qub {

// The media engine on GStreamer: playbin with a PulseAudio sink (a clock-synced fake sink when no
// sound server answers), MIDI through fluiddec and a General MIDI soundfont, AIFF through our own
// reader, and pictures through an appsink that hands frames to a VideoSurface.
//
// Bus messages of the pipeline are handled on the UI thread in one switch; each open carries a
// generation number, so messages and frames of an item closed meanwhile are dropped.
class GstEngine final : public QObject, public MediaEngine {
    Q_OBJECT
public:
    explicit GstEngine(QObject* parent = nullptr);
    ~GstEngine() override;

    bool open(const QString& path) override;
    void close() override;
    State state() const override { return state_; }
    QString failure() const override { return failure_; }
    qint64 length_ms() const override;
    qint64 position_ms() override;
    QSize picture_size() const override;
    bool play() override;
    bool halt() override;
    bool seek(qint64 ms) override;
    bool show_on(VideoSurface* surface) override;
    bool set_destination(const QRect& rect) override;
    void warm_up() override;
    void warm_up_for(const QStringList& paths) override;
    void listen_to_beats(BeatListener* listener) override;
    void set_volume(double volume) override;
    void set_output(const QString& name) override;
    bool output_lost() const override;

private:
    struct Item;
    bool fail(const QString& path, const QString& why);
    bool preroll(Item& item);
    bool find_length(Item& item, const QString& path);
    void renew_sound_stream(Item& item);
    void restart_still_stream(Item& item);
    void drain_bus(quint64 generation);
    void handle_message(Item& item, GstMessage* message);
    void deliver_frame(quint64 generation);
    GstElement* make_audio_sink() const;
    bool from_audio_sink(const Item& item, GstMessage* message) const;
    void lose_output(Item& item);
    bool restore_output();

    std::thread warm_up_;
    std::thread libav_warm_up_;
    bool libav_asked_ = false;
    std::unique_ptr<Item> item_;
    quint64 generation_ = 0;
    State state_ = State::Closed;
    QString failure_;
    BeatListener* beat_listener_ = nullptr;
    double volume_ = 1.0;
    QByteArray output_;               // the sound server's sink the sound plays on; "" its default
    QElapsedTimer output_looked_for_; // since the server was last looked for after a loss
};

} // namespace qub
