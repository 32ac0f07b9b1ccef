#include "playback/gst_engine.h"

#include "playback/aiff_source.h"
#include "playback/log.h"
#include "playback/missing_parts.h"
#include "playback/mpeg_audio_frames.h"
#include "playback/video_surface.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <atomic>
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gst/video/video.h>
#include <mutex>

namespace qub {

namespace {

// Bad input fails within 3 s: the open waits this long for the item to stand ready.
constexpr int kPrerollWaitMs = 2500;
constexpr int kSeekWaitMs = 2000;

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

// PulseAudio, or a sink that keeps real time without a sound server so that the item still plays
// through and ends.
GstElement* make_audio_sink() {
    GstElement* pulse = gst_element_factory_make("pulsesink", nullptr);
    if (pulse) {
        if (gst_element_set_state(pulse, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
            gst_element_set_state(pulse, GST_STATE_NULL);
            return pulse;
        }
        gst_element_set_state(pulse, GST_STATE_NULL);
        gst_object_unref(pulse);
        qCWarning(lcPlayback) << "no PulseAudio server answers; playing without sound";
    } else {
        qCWarning(lcPlayback) << "pulsesink is missing (Debian package gstreamer1.0-pulseaudio);"
                                 " playing without sound";
    }
    GstElement* fake = gst_element_factory_make("fakesink", nullptr);
    g_object_set(fake, "sync", TRUE, nullptr);
    return fake;
}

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

    std::unique_ptr<AiffWavStream> aiff;
    qint64 aiff_offset = 0; // streaming thread only
    QByteArray soundfont;   // "" leaves fluiddec to its own search
    std::atomic<bool> drain_pending{false};

    std::mutex frame_mutex;
    GstSample* frame = nullptr; // the newest frame not yet handed to the UI thread
    bool frame_pending = false;

    // UI thread only.
    bool ready = false;  // prerolled (after the open or a seek)
    bool at_end = false; // played or sought to the end
    // Sequence numbers of the last two seeks. Elements carry a seek's number on to the end of
    // stream that follows it, so an end still numbered after the seek before the last one was
    // on its way when the last seek flushed the pipeline, and is no end of the present run.
    guint32 seek_seqnum = GST_SEQNUM_INVALID;
    guint32 stale_seqnum = GST_SEQNUM_INVALID;
    QString error; // the first error the pipeline reported
    qint64 length = 0;
    qint64 last_position = 0;
    QSize picture{0, 0};
    QRect destination;
    QPointer<VideoSurface> surface;

    static GstBusSyncReply on_bus_message(GstBus*, GstMessage*, gpointer data) {
        auto* item = static_cast<Item*>(data);
        if (!item->drain_pending.exchange(true)) {
            GstEngine* engine = item->engine;
            const quint64 gen = item->generation;
            QMetaObject::invokeMethod(
                engine, [engine, gen] { engine->drain_bus(gen); }, Qt::QueuedConnection);
        }
        return GST_BUS_PASS;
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

GstEngine::~GstEngine() = default;

bool GstEngine::fail(const QString& path, const QString& why) {
    item_.reset();
    state_ = State::Failed;
    failure_ = why;
    qCWarning(lcPlayback).noquote() << "cannot open" << path << "-" << why;
    return false;
}

bool GstEngine::open(const QString& path) {
    close();
    QString why;
    if (!gst_ready(&why))
        return fail(path, u"GStreamer does not start: " + why);
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return fail(path, QStringLiteral("no readable file"));

    item_ = std::make_unique<Item>(this, ++generation_);
    Item& item = *item_;
    item.aiff = AiffWavStream::open(path);
    item.soundfont = QFile::encodeName(find_soundfont());
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin)
        return fail(path, QStringLiteral("no playbin (Debian package gstreamer1.0-plugins-base)"));
    item.pipeline = GST_ELEMENT(gst_object_ref_sink(playbin));
    gchar* uri = item.aiff ? g_strdup("appsrc://")
                           : gst_filename_to_uri(QFile::encodeName(path).constData(), nullptr);
    g_object_set(playbin, "uri", uri, "flags",
                 kPlayFlagVideo | kPlayFlagAudio | kPlayFlagNativeVideo, "audio-sink",
                 make_audio_sink(), nullptr);
    g_free(uri);
    if (GstElement* video_sink = item.make_video_sink())
        g_object_set(playbin, "video-sink", video_sink, nullptr);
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
        item.ready = true;
    }
    const QDeadlineTimer deadline(kPrerollWaitMs);
    while (!item.ready && item.error.isEmpty()) {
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
    if (gst_element_query_duration(item.pipeline, GST_FORMAT_TIME, &duration) && duration > 0) {
        item.length = to_ms(duration);
        return item.length > 0;
    }
    // An MP3 without a Xing or VBRI header tells its length only at its end.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return false;
    const uchar* bytes = file.map(0, file.size());
    if (!bytes)
        return false;
    const auto length =
        mpeg_audio_length_ms(QByteArrayView(reinterpret_cast<const char*>(bytes), file.size()));
    file.unmap(const_cast<uchar*>(bytes));
    item.length = length.value_or(0);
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
}

void GstEngine::handle_message(Item& item, GstMessage* message) {
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ASYNC_DONE:
        item.ready = true;
        break;
    case GST_MESSAGE_EOS:
        if (item.stale_seqnum == GST_SEQNUM_INVALID ||
            gst_message_get_seqnum(message) != item.stale_seqnum)
            item.at_end = true;
        break;
    case GST_MESSAGE_ERROR: {
        const QString text = message_text(message, &gst_message_parse_error);
        if (item.error.isEmpty())
            item.error = text;
        // An item that breaks down while open counts as played out, so that the player's
        // end-of-track check moves on instead of waiting for a position that never comes.
        if (state_ == State::Open) {
            qCWarning(lcPlayback).noquote() << "playback stopped by an error:" << text;
            item.at_end = true;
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
    Item& item = *item_;
    drain_bus(item.generation); // an end of stream that has just come counts at once
    if (item.at_end)
        return item.length;
    gint64 position = 0;
    if (gst_element_query_position(item.pipeline, GST_FORMAT_TIME, &position))
        item.last_position = std::clamp(to_ms(position), qint64(0), item.length);
    return item.last_position;
}

QSize GstEngine::picture_size() const {
    return state_ == State::Open ? item_->picture : QSize(0, 0);
}

bool GstEngine::play() {
    if (state_ != State::Open)
        return false;
    drain_bus(item_->generation);
    if (item_->at_end)
        return true; // at the end, play does nothing until the item is sought back
    return gst_element_set_state(item_->pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

bool GstEngine::halt() {
    if (state_ != State::Open)
        return false;
    if (!item_->at_end)
        position_ms(); // keep the position the item halts at, should a later query fail
    return gst_element_set_state(item_->pipeline, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
}

bool GstEngine::seek(qint64 ms) {
    if (state_ != State::Open || ms < 0 || ms > item_->length)
        return false;
    Item& item = *item_;
    if (gst_element_set_state(item.pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return false;
    gst_element_get_state(item.pipeline, nullptr, nullptr, kSeekWaitMs * GST_MSECOND);
    const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    GstEvent* event = gst_event_new_seek(1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET,
                                         ms * GST_MSECOND, GST_SEEK_TYPE_NONE, 0);
    const guint32 seqnum = gst_event_get_seqnum(event);
    if (!gst_element_send_event(item.pipeline, event))
        return false;
    item.stale_seqnum = item.seek_seqnum;
    item.seek_seqnum = seqnum;
    // The seek completes when the pipeline has prerolled at the new place.
    gst_element_get_state(item.pipeline, nullptr, nullptr, kSeekWaitMs * GST_MSECOND);
    drain_bus(item.generation);
    item.at_end = ms >= item.length;
    item.last_position = ms;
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

} // namespace qub
