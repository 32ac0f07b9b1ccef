/*
 * Taps the audio reaching a sink's pad on the streaming thread and mixes each buffer to mono
 * floats. It cuts the mono signal into windows with LowBandMeter and feeds them to a BeatFinder.
 * Beats are queued under a mutex and ready is called, so take() can collect them. The callback
 * keeps the format from the caps and the TIME segment it needs to turn timestamps into stream
 * time. attach sets fresh_ so that the first callback fetches the caps and segment sent before the
 * probe existed, and detach removes the probe and drops any queued beats.
 */
#include "playback/beat_probe.h"

#include "playback/log.h"

#include <limits>
#include <optional>
#include <span>
#include <utility>

namespace qub {

namespace {

// Buffers further apart than this in time came across a pause or a stop.
constexpr gint64 kPauseUs = 500000;

// Mixes interleaved samples of one type to mono floats in [-1, 1].
template <typename Sample>
void mix(const guint8* data, std::size_t frames, int channels, double scale, double offset,
         std::vector<float>& mono) {
    const auto* in = reinterpret_cast<const Sample*>(data);
    // The channels are averaged after offset and scaling. With stereo S16, samples 16384 and
    // -16384 give 0, and 32767 on both gives about 1.
    const double gain = scale / channels;
    // The resize reuses mono's storage across buffers.
    mono.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += double(*in++) - offset;
        mono[f] = float(sum * gain);
    }
}

// The reader of the sample formats a sound sink is usually given; nullptr for the others.
BeatProbe::Mix mixer_for(GstAudioFormat format) {
    using Frames = std::vector<float>;
    switch (format) {
    case GST_AUDIO_FORMAT_S16:
        return [](const guint8* d, std::size_t f, int c, Frames& m) {
            mix<gint16>(d, f, c, 1.0 / 32768, 0, m);
        };
    case GST_AUDIO_FORMAT_S32:
        return [](const guint8* d, std::size_t f, int c, Frames& m) {
            mix<gint32>(d, f, c, 1.0 / 2147483648.0, 0, m);
        };
    // S24_32 carries 24-bit values in 32-bit words, hence the 2^23 divisor.
    case GST_AUDIO_FORMAT_S24_32:
        return [](const guint8* d, std::size_t f, int c, Frames& m) {
            mix<gint32>(d, f, c, 1.0 / 8388608, 0, m);
        };
    // U8 is centred on 128, so 0 maps to -1 and 255 to just under 1.
    case GST_AUDIO_FORMAT_U8:
        return [](const guint8* d, std::size_t f, int c, Frames& m) {
            mix<guint8>(d, f, c, 1.0 / 128, 128, m);
        };
    case GST_AUDIO_FORMAT_F32:
        return
            [](const guint8* d, std::size_t f, int c, Frames& m) { mix<float>(d, f, c, 1, 0, m); };
    case GST_AUDIO_FORMAT_F64:
        return
            [](const guint8* d, std::size_t f, int c, Frames& m) { mix<double>(d, f, c, 1, 0, m); };
    default:
        return nullptr;
    }
}

} // namespace

// Holds the sink pad's reference until destruction. ready runs on the streaming thread.
BeatProbe::BeatProbe(GstElement* sink, std::function<void()> ready)
    : pad_(gst_element_get_static_pad(sink, "sink")), ready_(std::move(ready)) {
    gst_audio_info_init(&info_);
    gst_segment_init(&segment_, GST_FORMAT_TIME);
}

BeatProbe::~BeatProbe() {
    detach();
    if (pad_)
        gst_object_unref(pad_);
}

void BeatProbe::attach() {
    if (!pad_ || probe_ != 0)
        return;
    fresh_ = true;
    probe_ = gst_pad_add_probe(
        pad_, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
        &BeatProbe::on_data, this, nullptr);
}

void BeatProbe::detach() {
    if (probe_ == 0)
        return;
    gst_pad_remove_probe(pad_, probe_);
    probe_ = 0;
    take();
}

std::vector<qint64> BeatProbe::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(beats_, {});
}

GstPadProbeReturn BeatProbe::on_data(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
    auto* self = static_cast<BeatProbe*>(data);
    // Only the first callback after attach refetches the state and resets the finder.
    if (self->fresh_.exchange(false)) {
        // Attached while the stream ran: its format and segment went by before.
        self->finder_.reset();
        if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
            self->take_format(caps);
            gst_caps_unref(caps);
        }
        if (GstEvent* segment = gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0)) {
            self->take_segment(segment);
            gst_event_unref(segment);
        }
    }
    // Buffers are measured and caps and segment events update state. Every item passes on
    // unchanged.
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        self->measure(GST_PAD_PROBE_INFO_BUFFER(info));
        return GST_PAD_PROBE_OK;
    }
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        self->take_format(caps);
    } else if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
        self->take_segment(event);
    }
    return GST_PAD_PROBE_OK;
}

void BeatProbe::take_format(const GstCaps* caps) {
    // Caps that cannot be read, are not interleaved or name an unlisted format leave mix_ null.
    // That stops measuring until the next caps and starts the meter at rate 0.
    mix_ = nullptr;
    if (gst_audio_info_from_caps(&info_, caps) &&
        GST_AUDIO_INFO_LAYOUT(&info_) == GST_AUDIO_LAYOUT_INTERLEAVED &&
        GST_AUDIO_INFO_CHANNELS(&info_) > 0 && GST_AUDIO_INFO_RATE(&info_) > 0)
        mix_ = mixer_for(GST_AUDIO_INFO_FORMAT(&info_));
    if (!mix_) {
        gchar* text = gst_caps_to_string(caps);
        qCDebug(lcPlayback) << "beat finding does not read the sound format" << text;
        g_free(text);
    }
    meter_.start(mix_ ? GST_AUDIO_INFO_RATE(&info_) : 0);
}

void BeatProbe::take_segment(const GstEvent* event) {
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(const_cast<GstEvent*>(event), &segment);
    // Segments in other formats keep the last TIME segment.
    if (segment && segment->format == GST_FORMAT_TIME)
        gst_segment_copy_into(segment, &segment_);
}

void BeatProbe::measure(GstBuffer* buffer) {
    if (!mix_ || !GST_BUFFER_PTS_IS_VALID(buffer))
        return;
    const guint64 start =
        gst_segment_to_stream_time(&segment_, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    if (start == GST_CLOCK_TIME_NONE || start > guint64(std::numeric_limits<qint64>::max()))
        return;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return;
    // Dividing by bytes per frame drops a trailing partial frame.
    mix_(map.data, map.size / std::size_t(GST_AUDIO_INFO_BPF(&info_)),
         GST_AUDIO_INFO_CHANNELS(&info_), mono_);
    gst_buffer_unmap(buffer, &map);
    // A wall-clock gap of over half a second between buffers means a pause or stop, so the finder
    // starts over.
    const gint64 now = g_get_monotonic_time();
    if (now - last_buffer_us_ > kPauseUs)
        finder_.reset();
    last_buffer_us_ = now;
    windows_.clear();
    meter_.add(mono_, qint64(start), windows_);
    bool found = false;
    for (const LowBandMeter::Window& window : windows_) {
        if (const std::optional<qint64> beat = finder_.feed(window.middle_ms, window.db)) {
            // The lock guards beats_ against take() from another thread.
            std::lock_guard lock(mutex_);
            beats_.push_back(*beat);
            found = true;
        }
    }
    // ready is called once per buffer that found beats, after the lock is released.
    if (found)
        ready_();
}

} // namespace qub
