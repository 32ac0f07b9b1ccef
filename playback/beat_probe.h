#pragma once

#include "playback/beat_finder.h"
#include "playback/low_band_meter.h"

#include <atomic>
#include <functional>
#include <gst/audio/audio.h>
#include <gst/gst.h>
#include <mutex>
#include <vector>

namespace qub {

// Finds the beats of the sound on its way into the audio sink: a probe on the sink's pad mixes
// each buffer to mono, measures its low band and feeds the beat finder, all in the streaming
// thread. The probe is on the pad only while attached, so nothing runs while nobody listens.
// The beats wait until the UI thread takes them; `ready` is called from the streaming thread
// when one is found, so that the UI thread wakes only for beats.
//
// The owner keeps the probe until the pipeline is stopped (the streaming threads joined).
class BeatProbe {
public:
    // Mixes interleaved frames of one sample format to mono floats in [-1, 1].
    using Mix = void (*)(const guint8* data, std::size_t frames, int channels,
                         std::vector<float>& mono);

    BeatProbe(GstElement* sink, std::function<void()> ready);
    ~BeatProbe();
    BeatProbe(const BeatProbe&) = delete;
    BeatProbe& operator=(const BeatProbe&) = delete;

    // UI thread.
    void attach();
    void detach();
    std::vector<qint64> take(); // the stream times of the beats found since the last take

private:
    static GstPadProbeReturn on_data(GstPad* pad, GstPadProbeInfo* info, gpointer data);
    void take_format(const GstCaps* caps);
    void take_segment(const GstEvent* event);
    void measure(GstBuffer* buffer);

    GstPad* pad_ = nullptr;
    gulong probe_ = 0;
    const std::function<void()> ready_;
    std::atomic<bool> fresh_{true}; // attached since the last buffer: read the pad's format

    // Streaming thread only.
    GstAudioInfo info_;
    Mix mix_ = nullptr; // nullptr: a format not measured
    GstSegment segment_;
    LowBandMeter meter_;
    BeatFinder finder_;
    gint64 last_buffer_us_ = 0; // monotonic time of the last buffer measured
    std::vector<float> mono_;
    std::vector<LowBandMeter::Window> windows_;

    std::mutex mutex_;
    std::vector<qint64> beats_;
};

} // namespace qub
