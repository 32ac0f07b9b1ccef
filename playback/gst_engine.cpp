#include "playback/gst_engine.h"

#include "common/startup_trace.h"
#include "playback/aiff_source.h"
#include "playback/asf_length.h"
#include "playback/beat_probe.h"
#include "playback/log.h"
#include "playback/missing_parts.h"
#include "playback/mpeg_audio_frames.h"
#include "playback/mpeg_video_frames.h"
#include "playback/video_surface.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gst/video/video.h>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace qub {

namespace {

// Bad input fails within 3 s: the open waits this long for the item to stand ready.
constexpr int kPrerollWaitMs = 2500;
// An item played within this time of its open comes without a noticeable silence; one that sat
// loaded longer gets a fresh sound stream first.
constexpr qint64 kCorkedSilenceMs = 150;
// A playing item whose position stands still this long gets a fresh sound stream.
constexpr qint64 kStillPositionMs = 3000;
// Files up to this size are read through when their length is an estimate.
constexpr qint64 kLengthScanLimit = 256ll << 20;

// playbin flags: video and audio, no subtitles or visualisation; our video sink converts and
// scales itself, so playbin adds no converter in front of it.
constexpr guint kPlayFlagVideo = 1u << 0;
constexpr guint kPlayFlagAudio = 1u << 1;
constexpr guint kPlayFlagNativeVideo = 1u << 6;

bool gst_ready(QString* why) {
    static const QString failure = [] {
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            const QString text = QString::fromUtf8(error ? error->message : "unknown error");
            g_clear_error(&error);
            return text;
        }
        gst_pb_utils_init();
        // MPEG audio goes to mpg123, not to the libav decoder that shares its rank and wins by
        // name: the libav plugin brings some 30 MB of libraries into the process.
        if (GstPluginFeature* mpg123 =
                gst_registry_lookup_feature(gst_registry_get(), "mpg123audiodec")) {
            gst_plugin_feature_set_rank(mpg123, GST_RANK_PRIMARY);
            gst_object_unref(mpg123);
        }
        startup_mark("GStreamer started");
        return QString();
    }();
    *why = failure;
    return failure.isEmpty();
}

// The text of an error or warning message; its debugging details go to the debug log.
QString message_text(GstMessage* message, void (*parse)(GstMessage*, GError**, gchar**)) {
    GError* error = nullptr;
    gchar* debug = nullptr;
    parse(message, &error, &debug);
    const QString text = QString::fromUtf8(error ? error->message : "unknown error");
    if (debug)
        qCDebug(lcPlayback).noquote() << text << "-" << debug;
    g_clear_error(&error);
    g_free(debug);
    return text;
}

qint64 to_ms(gint64 ns) {
    return ns / GST_MSECOND;
}

void load_plugins(std::initializer_list<const char*> names) {
    QString why;
    if (!gst_ready(&why))
        return;
    for (const char* name : names) {
        if (GstPlugin* plugin = gst_plugin_load_by_name(name))
            gst_object_unref(plugin);
    }
}

// Whether playing the file takes the libav plugin: every format but those whose decoders live
// in the plugins of the common warm-up (and MIDI, which has its own), judged by the ending.
bool needs_libav(const QString& path) {
    using namespace Qt::StringLiterals;
    static const QStringList kOwnDecoders = {u"wav"_s, u"mp1"_s,  u"mp2"_s, u"mp3"_s,  u"ogg"_s,
                                             u"au"_s,  u"snd"_s,  u"aif"_s, u"aiff"_s, u"aifc"_s,
                                             u"mid"_s, u"midi"_s, u"rmi"_s};
    return !kOwnDecoders.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

// A sink of this factory that opens its output (left ready), or nullptr. `device` names the
// sound server's sink for PulseAudio ("" its default).
GstElement* open_sink(const char* factory, const QByteArray& device = {}) {
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    if (!sink)
        return nullptr;
    gst_object_ref_sink(sink);
    if (!device.isEmpty())
        g_object_set(sink, "device", device.constData(), nullptr);
    if (gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE)
        return sink;
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return nullptr;
}

// The output autoaudiosink found, or "" when it found none and stands in with its own fake sink.
QString found_output(GstElement* auto_sink) {
    QString found;
    GstIterator* children = gst_bin_iterate_elements(GST_BIN(auto_sink));
    GValue child = G_VALUE_INIT;
    while (gst_iterator_next(children, &child) == GST_ITERATOR_OK) {
        GstElementFactory* factory =
            gst_element_get_factory(GST_ELEMENT(g_value_get_object(&child)));
        if (factory && g_strcmp0(GST_OBJECT_NAME(factory), "fakesink") != 0)
            found = QString::fromUtf8(GST_OBJECT_NAME(factory));
        g_value_reset(&child);
    }
    g_value_unset(&child);
    gst_iterator_free(children);
    return found;
}

// Says which output plays, once, and again only when that changes.
void tell_output(QtMsgType type, const QString& text) {
    static QString told;
    if (text == told)
        return;
    told = text;
    if (type == QtInfoMsg)
        qCInfo(lcPlayback).noquote() << text;
    else
        qCWarning(lcPlayback).noquote() << text;
}

} // namespace

// PulseAudio on the chosen output; without a server that answers, the desktop's other outputs
// (ALSA and the like, through autoaudiosink); without any, a sink that keeps real time without
// sound, so that the item still plays through and ends. The sink comes back ready, its output
// open.
GstElement* GstEngine::make_audio_sink() const {
    if (GstElement* pulse = open_sink("pulsesink", output_)) {
        tell_output(QtInfoMsg, QStringLiteral("sound goes to PulseAudio"));
        return pulse;
    }
    GstElementFactory* pulse_factory = gst_element_factory_find("pulsesink");
    const QString no_pulse =
        pulse_factory
            ? QStringLiteral("no PulseAudio server answers")
            : QStringLiteral("pulsesink is missing (Debian package gstreamer1.0-pulseaudio)");
    if (pulse_factory)
        gst_object_unref(pulse_factory);
    if (GstElement* other = open_sink("autoaudiosink")) {
        const QString found = found_output(other);
        if (!found.isEmpty()) {
            tell_output(QtWarningMsg, no_pulse + u"; sound goes to " + found);
            return other;
        }
        gst_element_set_state(other, GST_STATE_NULL);
        gst_object_unref(other);
    }
    tell_output(QtWarningMsg, no_pulse + u"; no other sound output opens; playing without sound");
    GstElement* fake = gst_element_factory_make("fakesink", nullptr);
    g_object_set(fake, "sync", TRUE, nullptr);
    return GST_ELEMENT(gst_object_ref_sink(fake));
}

namespace {

struct MappedFrame {
    GstSample* sample;
    GstVideoFrame frame;
};

void release_frame(void* info) {
    auto* mapped = static_cast<MappedFrame*>(info);
    gst_video_frame_unmap(&mapped->frame);
    gst_sample_unref(mapped->sample);
    delete mapped;
}

// The sample's picture as an image that shares the buffer's memory; null when it cannot be read.
QImage frame_image(GstSample* sample) {
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) {
        gst_sample_unref(sample);
        return {};
    }
    auto* mapped = new MappedFrame{sample, {}};
    if (!gst_video_frame_map(&mapped->frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        gst_sample_unref(sample);
        delete mapped;
        return {};
    }
    return QImage(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped->frame, 0)),
                  GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
                  GST_VIDEO_FRAME_PLANE_STRIDE(&mapped->frame, 0), QImage::Format_RGB32,
                  release_frame, mapped);
}

} // namespace

// Everything that belongs to one open item. The GStreamer callbacks get a pointer to it; they run
// on streaming threads and only touch the atomic and mutex-guarded members.
struct GstEngine::Item {
    Item(GstEngine* owner, quint64 gen) : engine(owner), generation(gen) {}
    ~Item() {
        if (pipeline) {
            gst_element_set_state(pipeline, GST_STATE_NULL); // joins the streaming threads
            gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
            gst_object_unref(bus);
            gst_object_unref(pipeline);
        }
        // A sink the item did not use is still ready, its output open.
        if (audio_sink) {
            gst_element_set_state(audio_sink, GST_STATE_NULL);
            gst_object_unref(audio_sink);
        }
        if (frame)
            gst_sample_unref(frame);
        if (surface)
            surface->clear();
    }

    GstEngine* const engine;
    const quint64 generation;
    GstElement* pipeline = nullptr;
    GstBus* bus = nullptr;
    GstElement* video_caps = nullptr; // the capsfilter that sets the picture's size
    GstElement* audio_sink = nullptr;

    std::unique_ptr<AiffWavStream> aiff;
    qint64 aiff_offset = 0; // streaming thread only
    QByteArray soundfont;   // "" leaves fluiddec to its own search
    std::atomic<bool> drain_pending{false};
    std::unique_ptr<BeatProbe> beats; // on the audio sink; kept until the pipeline stops

    // Runs: the stretch from the start, or from a seek, to the next seek. Each has a number (the
    // seek event's; a fresh one for the start). A sink's end of stream is stamped with the run
    // its stream was in when the end passed the sink (the run of the last flush there), so an
    // end that was on its way before a seek, and is posted again after it, never ends the new
    // run. Not every demuxer carries the seek's number on to its end of stream; the stamp does.
    std::atomic<guint32> current_run{GST_SEQNUM_INVALID};
    struct SinkPad {
        Item* item = nullptr;
        std::atomic<guint32> run{GST_SEQNUM_INVALID};
    };
    SinkPad audio_pad, video_pad;

    std::mutex frame_mutex;
    GstSample* frame = nullptr; // the newest frame not yet handed to the UI thread
    bool frame_pending = false;

    // UI thread only.
    bool settling = true; // waiting for the pipeline to preroll after the open or a seek
    guint32 run = GST_SEQNUM_INVALID;
    guint32 ended = GST_SEQNUM_INVALID; // the run that played or was sought to the end
    bool broken = false;                // an error stopped playback while open
    bool played = false;                // played since the open
    bool flushed = false;               // sought since the sound stream last played
    bool running = false;               // set playing, not halted or sought since
    QElapsedTimer still;                // since the position last moved while running
    QElapsedTimer loaded;               // since the open returned
    bool output_lost = false;           // the sound output went away; halted, position kept
    QString error;                      // the first error the pipeline reported
    QString path;
    qint64 length = 0;
    qint64 last_position = 0; // answered while a seek settles
    bool at_end() const { return ended != GST_SEQNUM_INVALID && ended == run; }
    QSize picture{0, 0};
    QRect destination;
    QPointer<VideoSurface> surface;

    static GstBusSyncReply on_bus_message(GstBus*, GstMessage*, gpointer data) {
        static_cast<Item*>(data)->wake_ui();
        return GST_BUS_PASS;
    }

    // Asks the UI thread to read the bus, once until it has.
    void wake_ui() {
        if (drain_pending.exchange(true))
            return;
        GstEngine* engine_now = engine;
        const quint64 gen = generation;
        QMetaObject::invokeMethod(
            engine_now, [engine_now, gen] { engine_now->drain_bus(gen); }, Qt::QueuedConnection);
    }

    void start_run(guint32 number) {
        run = number;
        current_run.store(number);
    }

    static GstPadProbeReturn on_sink_event(GstPad*, GstPadProbeInfo* info, gpointer data) {
        auto* pad = static_cast<SinkPad*>(data);
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
            pad->run.store(pad->item->current_run.load());
        } else if (GST_EVENT_TYPE(event) == GST_EVENT_EOS) {
            event = gst_event_make_writable(event);
            gst_event_set_seqnum(event, pad->run.load());
            GST_PAD_PROBE_INFO_DATA(info) = event;
        }
        return GST_PAD_PROBE_OK;
    }

    // Stamps the ends of stream that reach this sink; the sink is in the start's run.
    void watch_sink(GstElement* sink, SinkPad& pad) {
        pad.item = this;
        pad.run.store(current_run.load());
        if (GstPad* sink_pad = gst_element_get_static_pad(sink, "sink")) {
            gst_pad_add_probe(sink_pad,
                              GstPadProbeType(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                              GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                              &Item::on_sink_event, &pad, nullptr);
            gst_object_unref(sink_pad);
        }
    }

    static void on_element_setup(GstElement*, GstElement* element, gpointer data) {
        auto* item = static_cast<Item*>(data);
        GstElementFactory* factory = gst_element_get_factory(element);
        if (factory && g_strcmp0(GST_OBJECT_NAME(factory), "fluiddec") == 0 &&
            !item->soundfont.isEmpty())
            g_object_set(element, "soundfont", item->soundfont.constData(), nullptr);
    }

    static void on_source_setup(GstElement*, GstElement* source, gpointer data) {
        auto* item = static_cast<Item*>(data);
        if (!item->aiff || !GST_IS_APP_SRC(source))
            return;
        item->aiff_offset = 0; // a new source after each return to ready
        GstAppSrc* src = GST_APP_SRC(source);
        gst_app_src_set_stream_type(src, GST_APP_STREAM_TYPE_RANDOM_ACCESS);
        gst_app_src_set_size(src, item->aiff->size());
        GstAppSrcCallbacks callbacks{};
        callbacks.need_data = &Item::on_need_data;
        callbacks.seek_data = &Item::on_seek_data;
        gst_app_src_set_callbacks(src, &callbacks, item, nullptr);
    }

    static void on_need_data(GstAppSrc* src, guint length, gpointer data) {
        auto* item = static_cast<Item*>(data);
        const QByteArray bytes = item->aiff->read(item->aiff_offset, length > 0 ? length : 4096);
        if (bytes.isEmpty()) {
            gst_app_src_end_of_stream(src);
            return;
        }
        GstBuffer* buffer = gst_buffer_new_memdup(bytes.constData(), gsize(bytes.size()));
        GST_BUFFER_OFFSET(buffer) = guint64(item->aiff_offset);
        item->aiff_offset += bytes.size();
        gst_app_src_push_buffer(src, buffer);
    }

    static gboolean on_seek_data(GstAppSrc*, guint64 offset, gpointer data) {
        static_cast<Item*>(data)->aiff_offset = qint64(offset);
        return TRUE;
    }

    static GstFlowReturn on_frame(GstAppSink* sink, gboolean preroll, gpointer data) {
        auto* item = static_cast<Item*>(data);
        GstSample* sample =
            preroll ? gst_app_sink_pull_preroll(sink) : gst_app_sink_pull_sample(sink);
        if (!sample)
            return GST_FLOW_OK;
        std::lock_guard lock(item->frame_mutex);
        if (item->frame)
            gst_sample_unref(item->frame);
        item->frame = sample;
        if (!item->frame_pending) {
            item->frame_pending = true;
            GstEngine* engine = item->engine;
            const quint64 gen = item->generation;
            QMetaObject::invokeMethod(
                engine, [engine, gen] { engine->deliver_frame(gen); }, Qt::QueuedConnection);
        }
        return GST_FLOW_OK;
    }
    static GstFlowReturn on_new_preroll(GstAppSink* sink, gpointer data) {
        return on_frame(sink, TRUE, data);
    }
    static GstFlowReturn on_new_sample(GstAppSink* sink, gpointer data) {
        return on_frame(sink, FALSE, data);
    }

    // videoconvertscale → capsfilter → appsink: one conversion and scaling to the destination's
    // size, in the surface's pixel format.
    GstElement* make_video_sink() {
        GError* parse_error = nullptr;
        GstElement* bin = gst_parse_bin_from_description(
            "videoconvertscale add-borders=false ! capsfilter name=size "
            "caps=video/x-raw,format=BGRx"
            " ! appsink name=frames max-buffers=1 drop=true enable-last-sample=false qos=true",
            TRUE, &parse_error);
        if (!bin) {
            qCWarning(lcPlayback) << "no video sink:" << (parse_error ? parse_error->message : "")
                                  << "(Debian package gstreamer1.0-plugins-base)";
            g_clear_error(&parse_error);
            return nullptr;
        }
        video_caps = gst_bin_get_by_name(GST_BIN(bin), "size");
        gst_object_unref(video_caps); // the bin keeps it alive
        GstElement* sink = gst_bin_get_by_name(GST_BIN(bin), "frames");
        GstAppSinkCallbacks callbacks{};
        callbacks.new_preroll = &Item::on_new_preroll;
        callbacks.new_sample = &Item::on_new_sample;
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        gst_object_unref(sink);
        return bin;
    }
};

GstEngine::GstEngine(QObject* parent) : QObject(parent) {}

GstEngine::~GstEngine() {
    for (std::thread* loading : {&warm_up_, &libav_warm_up_}) {
        if (loading->joinable())
            loading->join();
    }
}

// Loading a decoder's plugin the first time costs up to 0.7 s (the libav one most), which would
// be silence between two tracks: the plugins are loaded beforehand, on a thread of their own.
void GstEngine::warm_up() {
    if (warm_up_.joinable())
        return;
    warm_up_ = std::thread([] {
        load_plugins({"playback", "typefindfunctions", "coreelements", "pulseaudio", "audioconvert",
                      "audioresample", "volume", "wavparse", "audioparsers", "ogg", "vorbis", "asf",
                      "mpg123"});
    });
}

void GstEngine::warm_up_for(const QStringList& paths) {
    if (libav_asked_ || std::none_of(paths.cbegin(), paths.cend(), &needs_libav))
        return;
    libav_asked_ = true;
    libav_warm_up_ = std::thread([] { load_plugins({"libav"}); });
}

bool GstEngine::fail(const QString& path, const QString& why) {
    item_.reset();
    state_ = State::Failed;
    failure_ = why;
    qCWarning(lcPlayback).noquote() << "cannot open" << path << "-" << why;
    return false;
}

bool GstEngine::open(const QString& path) {
    close();
    warm_up();
    QString why;
    if (!gst_ready(&why))
        return fail(path, u"GStreamer does not start: " + why);
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return fail(path, QStringLiteral("no readable file"));
    // The libav plugin is loaded before the time limit of the open starts: a first load from a
    // cold disk can take seconds, which is no fault of the file.
    if (needs_libav(path)) {
        warm_up_for({path});
        if (libav_warm_up_.joinable())
            libav_warm_up_.join();
    }

    item_ = std::make_unique<Item>(this, ++generation_);
    Item& item = *item_;
    item.path = path;
    item.aiff = AiffWavStream::open(path);
    item.soundfont = QFile::encodeName(find_soundfont());
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin)
        return fail(path, QStringLiteral("no playbin (Debian package gstreamer1.0-plugins-base)"));
    item.pipeline = GST_ELEMENT(gst_object_ref_sink(playbin));
    gchar* uri = item.aiff ? g_strdup("appsrc://")
                           : gst_filename_to_uri(QFile::encodeName(path).constData(), nullptr);
    item.start_run(gst_util_seqnum_next());
    item.audio_sink = make_audio_sink();
    GstElement* audio_sink = item.audio_sink;
    item.watch_sink(audio_sink, item.audio_pad);
    g_object_set(playbin, "uri", uri, "flags",
                 kPlayFlagVideo | kPlayFlagAudio | kPlayFlagNativeVideo, "audio-sink", audio_sink,
                 nullptr);

    g_free(uri);
    g_object_set(playbin, "volume", volume_, nullptr);
    item.beats = std::make_unique<BeatProbe>(audio_sink, [&item] { item.wake_ui(); });
    if (beat_listener_)
        item.beats->attach();
    if (GstElement* video_sink = item.make_video_sink()) {
        item.watch_sink(video_sink, item.video_pad);
        g_object_set(playbin, "video-sink", video_sink, nullptr);
    }
    g_signal_connect(playbin, "element-setup", G_CALLBACK(&Item::on_element_setup), &item);
    g_signal_connect(playbin, "source-setup", G_CALLBACK(&Item::on_source_setup), &item);
    item.bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(item.bus, &Item::on_bus_message, &item, nullptr);

    if (!preroll(item))
        return fail(path, item.error.isEmpty() ? QStringLiteral("not ready in time") : item.error);
    if (!find_length(item, path))
        return fail(path, QStringLiteral("length unknown"));

    gint videos = 0;
    g_object_get(playbin, "n-video", &videos, nullptr);
    if (videos > 0) {
        GstPad* pad = nullptr;
        g_signal_emit_by_name(playbin, "get-video-pad", 0, &pad);
        GstCaps* caps = pad ? gst_pad_get_current_caps(pad) : nullptr;
        GstVideoInfo video;
        if (caps && gst_video_info_from_caps(&video, caps)) {
            const int par_n = std::max(video.par_n, 1);
            const int par_d = std::max(video.par_d, 1);
            item.picture = QSize(int(qint64(video.width) * par_n / par_d), video.height);
        }
        if (caps)
            gst_caps_unref(caps);
        if (pad)
            gst_object_unref(pad);
    }
    item.destination = QRect(QPoint(), item.picture);
    state_ = State::Open;
    failure_.clear();
    item.loaded.start();
    return true;
}

// Pauses the new pipeline and waits, handling its messages, until it has prerolled or failed.
bool GstEngine::preroll(Item& item) {
    switch (gst_element_set_state(item.pipeline, GST_STATE_PAUSED)) {
    case GST_STATE_CHANGE_FAILURE:
        drain_bus(item.generation);
        return false;
    case GST_STATE_CHANGE_ASYNC:
        break;
    default:
        item.settling = false;
    }
    const QDeadlineTimer deadline(kPrerollWaitMs);
    while (item.settling && item.error.isEmpty()) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        if (GstMessage* message = gst_bus_timed_pop(item.bus, GstClockTime(left) * GST_MSECOND)) {
            handle_message(item, message);
            gst_message_unref(message);
        }
    }
    return item.error.isEmpty();
}

bool GstEngine::find_length(Item& item, const QString& path) {
    gint64 duration = 0;
    const bool told =
        gst_element_query_duration(item.pipeline, GST_FORMAT_TIME, &duration) && duration > 0;
    QFile file(path);
    const qint64 size = file.size();
    // GStreamer's length of an MPEG program stream is an estimate, that of an ASF file what its
    // header claims; what the file holds decides. Scanning a very large file would hold up the
    // open, so such a file keeps the estimate. An MPEG audio or video elementary stream without
    // a length header tells its length only at its end: its frames are counted.
    if ((told && size > kLengthScanLimit) || !file.open(QIODevice::ReadOnly) || size <= 0) {
        item.length = told ? to_ms(duration) : 0;
        return item.length > 0;
    }
    const uchar* mapped = file.map(0, size);
    if (!mapped)
        return false;
    const QByteArrayView bytes(reinterpret_cast<const char*>(mapped), size);
    std::optional<qint64> held = mpeg_program_length_ms(bytes);
    if (!held)
        held = asf_length_ms(bytes);
    if (!held && !told) {
        held = mpeg_video_length_ms(bytes);
        if (!held)
            held = mpeg_audio_length_ms(bytes);
    }
    file.unmap(const_cast<uchar*>(mapped));
    item.length = held ? *held : told ? to_ms(duration) : 0;
    return item.length > 0;
}

void GstEngine::close() {
    item_.reset();
    state_ = State::Closed;
    failure_.clear();
}

void GstEngine::drain_bus(quint64 generation) {
    if (!item_ || item_->generation != generation)
        return;
    Item& item = *item_;
    item.drain_pending = false;
    while (GstMessage* message = gst_bus_pop(item.bus)) {
        handle_message(item, message);
        gst_message_unref(message);
    }
    if (beat_listener_ && item.beats) {
        for (const qint64 beat : item.beats->take())
            beat_listener_->beat(beat);
    }
}

void GstEngine::handle_message(Item& item, GstMessage* message) {
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ASYNC_DONE:
        item.settling = false;
        break;
    case GST_MESSAGE_EOS:
        qCDebug(lcPlayback) << "end of stream of run" << gst_message_get_seqnum(message) << "in run"
                            << item.run;
        if (gst_message_get_seqnum(message) == item.run)
            item.ended = item.run;
        break;
    case GST_MESSAGE_ERROR: {
        const QString text = message_text(message, &gst_message_parse_error);
        if (state_ == State::Open && from_audio_sink(item, message)) {
            qCWarning(lcPlayback).noquote() << "the sound output went away:" << text;
            lose_output(item);
            break;
        }
        if (item.error.isEmpty())
            item.error = text;
        if (state_ == State::Open) {
            qCWarning(lcPlayback).noquote() << "playback stopped by an error:" << text;
            item.broken = true;
            failure_ = item.error;
        }
        break;
    }
    case GST_MESSAGE_WARNING:
        qCDebug(lcPlayback).noquote()
            << "GStreamer warning:" << message_text(message, &gst_message_parse_warning);
        break;
    case GST_MESSAGE_ELEMENT:
        if (gst_is_missing_plugin_message(message)) {
            gchar* description = gst_missing_plugin_message_get_description(message);
            gchar* detail = gst_missing_plugin_message_get_installer_detail(message);
            QString package = package_for_missing_plugin(QString::fromUtf8(detail));
            // Without a soundfont the MIDI synthesiser does not offer itself at all.
            if (item.soundfont.isEmpty() && QByteArrayView(detail).contains("midi"))
                package = QLatin1String(kSoundfontPackage) + u" (a General MIDI soundfont)";
            qCWarning(lcPlayback).noquote()
                << "missing GStreamer plugin:" << QString::fromUtf8(description)
                << "- install the Debian package" << package;
            if (item.error.isEmpty() && state_ != State::Open)
                item.error = u"missing " + QString::fromUtf8(description) + u" (Debian package " +
                             package + u')';
            g_free(description);
            g_free(detail);
        }
        break;
    default:
        break;
    }
}

void GstEngine::listen_to_beats(BeatListener* listener) {
    beat_listener_ = listener;
    if (!item_ || !item_->beats)
        return;
    if (listener)
        item_->beats->attach();
    else
        item_->beats->detach();
}

void GstEngine::set_volume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (item_ && item_->pipeline)
        g_object_set(item_->pipeline, "volume", volume_, nullptr);
}

void GstEngine::deliver_frame(quint64 generation) {
    if (!item_ || item_->generation != generation)
        return;
    Item& item = *item_;
    GstSample* sample = nullptr;
    {
        std::lock_guard lock(item.frame_mutex);
        std::swap(sample, item.frame);
        item.frame_pending = false;
    }
    if (!sample)
        return;
    if (!item.surface) {
        gst_sample_unref(sample);
        return;
    }
    QImage image = frame_image(sample);
    if (!image.isNull())
        item.surface->show_frame(std::move(image));
}

qint64 GstEngine::length_ms() const {
    return state_ == State::Open ? item_->length : 0;
}

qint64 GstEngine::position_ms() {
    if (state_ != State::Open)
        return 0;
    if (item_->output_lost) {
        // Looked for at most once a second: the play timer asks far more often.
        if (output_looked_for_.isValid() && output_looked_for_.elapsed() < 1000)
            return item_->last_position;
        if (!restore_output())
            return state_ == State::Open ? item_->last_position : 0;
    }
    Item& item = *item_;
    drain_bus(item.generation); // an end of stream that has just come counts at once
    if (item.at_end() || item.broken)
        return item.length;
    // Settled once the pipeline has no state change on its way (its message may come later).
    if (item.settling &&
        gst_element_get_state(item.pipeline, nullptr, nullptr, 0) == GST_STATE_CHANGE_ASYNC)
        return item.last_position;
    item.settling = false;
    const qint64 before = item.last_position;
    gint64 position = 0;
    if (gst_element_query_position(item.pipeline, GST_FORMAT_TIME, &position))
        item.last_position = std::clamp(to_ms(position), qint64(0), item.length);
    if (item.running) {
        if (item.last_position != before)
            item.still.start();
        else if (item.still.elapsed() > kStillPositionMs)
            restart_still_stream(item);
    }
    return item.last_position;
}

// The position of a playing item has stood still: the sound stream's clock has stopped (see
// renew_sound_stream). The item goes on from where it stands in a new stream.
void GstEngine::restart_still_stream(Item& item) {
    qCInfo(lcPlayback) << "the position stood still while playing; the sound stream is renewed";
    item.still.start();
    renew_sound_stream(item);
    item.flushed = false;
    if (gst_element_set_state(item.pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE)
        item.running = true;
}

QSize GstEngine::picture_size() const {
    return state_ == State::Open ? item_->picture : QSize(0, 0);
}

bool GstEngine::play() {
    if (state_ != State::Open || (item_->output_lost && !restore_output()))
        return false;
    Item& item = *item_;
    drain_bus(item.generation);
    if (item.at_end() || item.broken)
        return false;
    if (!item.played) {
        item.played = true;
        if (item.loaded.elapsed() > kCorkedSilenceMs)
            renew_sound_stream(item);
    } else if (item.flushed) {
        renew_sound_stream(item);
    }
    item.flushed = false;
    if (gst_element_set_state(item.pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return false;
    item.running = true;
    item.still.start();
    return true;
}

// The sound server's stream, opened corked when the item prerolled, holds back its first sound
// for as long as it sat corked (measured on PulseAudio: W seconds loaded, W seconds of silence
// after play). A stream that has played, been flushed by a seek and is uncorked again may
// answer a time far beyond any real one (measured on a loaded machine: in about one run in ten
// of three seek-and-play rounds; once in a fresh stream among two dozen playing at once); the
// sink's clock never goes back, so the position stands still from then on. Before the first
// play of an item that sat loaded, before any play that follows a seek, and when the position of
// a playing item stands still, the item prerolls afresh into a new stream: from the start by going
// back to ready (any flushing seek ends .au files through libav at once), or with the sink reopened
// and a seek to where it stands.
void GstEngine::renew_sound_stream(Item& item) {
    if (!item.audio_sink || !GST_OBJECT_PARENT(item.audio_sink))
        return; // the item has no sound
    const qint64 at = position_ms();
    if (at > 0) {
        gst_element_set_state(item.audio_sink, GST_STATE_READY);
        gst_element_sync_state_with_parent(item.audio_sink);
        seek(at);
        return;
    }
    gst_element_set_state(item.pipeline, GST_STATE_READY);
    if (gst_element_set_state(item.pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_ASYNC)
        item.settling = true;
    item.last_position = 0;
}

bool GstEngine::halt() {
    if (state_ != State::Open)
        return false;
    if (item_->output_lost)
        return true; // halted already, where the output went
    if (!item_->at_end())
        position_ms(); // keep the position the item halts at, should a later query fail
    item_->running = false;
    return gst_element_set_state(item_->pipeline, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
}

bool GstEngine::seek(qint64 ms) {
    if (state_ != State::Open || ms < 0 || ms > item_->length)
        return false;
    Item& item = *item_;
    if (item.output_lost) {
        item.last_position = ms; // where the item goes on once the output is back
        return true;
    }
    drain_bus(item.generation);
    if (item.broken)
        return false;
    // Nothing waits for the pipeline: the position answers the target until it has prerolled
    // there.
    if (gst_element_set_state(item.pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return false;
    item.running = false;
    const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    GstEvent* event = gst_event_new_seek(1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET,
                                         ms * GST_MSECOND, GST_SEEK_TYPE_NONE, 0);
    const guint32 number = gst_event_get_seqnum(event);
    const guint32 previous = item.run;
    item.start_run(number);
    if (!gst_element_send_event(item.pipeline, event)) {
        item.start_run(previous);
        return false;
    }
    item.settling = true;
    item.flushed = item.played;
    item.last_position = ms;
    qCDebug(lcPlayback) << "seek to" << ms << "ms: run" << number;
    if (ms >= item.length)
        item.ended = number;
    return true;
}

bool GstEngine::show_on(VideoSurface* surface) {
    if (state_ != State::Open)
        return false;
    Item& item = *item_;
    if (item.surface && item.surface != surface)
        item.surface->clear();
    item.surface = surface;
    if (surface)
        surface->set_destination(item.destination);
    return true;
}

bool GstEngine::set_destination(const QRect& rect) {
    if (state_ != State::Open || item_->picture.isEmpty() || !item_->video_caps ||
        rect.width() <= 0 || rect.height() <= 0)
        return false;
    Item& item = *item_;
    item.destination = rect;
    GstCaps* caps = gst_caps_new_simple(
        "video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, rect.width(), "height",
        G_TYPE_INT, rect.height(), "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    g_object_set(item.video_caps, "caps", caps, nullptr);
    gst_caps_unref(caps);
    if (item.surface)
        item.surface->set_destination(rect);
    return true;
}

void GstEngine::set_output(const QString& name) {
    output_ = name.toUtf8();
    if (!item_ || !item_->audio_sink || !GST_OBJECT_PARENT(item_->audio_sink))
        return;
    GstElementFactory* factory = gst_element_get_factory(item_->audio_sink);
    // A playing PulseAudio stream moves to the named device at once. The server's default has no
    // name to move to; a stream whose device went has been moved there by the server already.
    if (!output_.isEmpty() && factory && g_strcmp0(GST_OBJECT_NAME(factory), "pulsesink") == 0)
        g_object_set(item_->audio_sink, "device", output_.constData(), nullptr);
}

bool GstEngine::output_lost() const {
    return state_ == State::Open && item_ && item_->output_lost;
}

// An error of the audio sink's own resource (the server's connection, its stream) rather than
// of the file.
bool GstEngine::from_audio_sink(const Item& item, GstMessage* message) const {
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    const bool resource = error && error->domain == GST_RESOURCE_ERROR;
    g_clear_error(&error);
    GstObject* source = GST_MESSAGE_SRC(message);
    return resource && item.audio_sink &&
           (source == GST_OBJECT(item.audio_sink) ||
            gst_object_has_as_ancestor(source, GST_OBJECT(item.audio_sink)));
}

// The item stands where the output went, its threads stopped, until the output is back.
void GstEngine::lose_output(Item& item) {
    item.output_lost = true;
    item.running = false;
    output_looked_for_.start();
    gst_element_set_state(item.pipeline, GST_STATE_READY);
}

// Opens the item afresh, at the position it had, once the sound server answers again. The open
// is the same as any other, so its beats, its picture and its length are as before.
bool GstEngine::restore_output() {
    output_looked_for_.start();
    if (GstElement* probe = open_sink("pulsesink")) {
        gst_element_set_state(probe, GST_STATE_NULL);
        gst_object_unref(probe);
    } else {
        return false;
    }
    const QString path = item_->path;
    const qint64 at = item_->last_position;
    const QPointer<VideoSurface> surface = item_->surface;
    const QRect destination = item_->destination;
    qCInfo(lcPlayback) << "the sound server answers again; the item goes on at" << at << "ms";
    if (!open(path))
        return false;
    if (at > 0)
        seek(at);
    if (surface) {
        show_on(surface);
        set_destination(destination);
    }
    return true;
}

} // namespace qub
