#pragma once

#include "playback/low_band_meter.h"

#include <atomic>
#include <functional>
#include <gst/audio/audio.h>
#include <gst/gst.h>
#include <mutex>
#include <vector>

namespace qub {

// Hears the low band of the sound on its way into the audio sink: a probe on the sink's pad
// mixes each buffer to mono and measures it in the streaming thread. The probe is on the pad
// only while attached, so nothing is measured while nobody listens. The windows wait until the
// UI thread takes them; `ready` is called from the streaming thread when a batch is waiting,
// so that the UI thread wakes a few times a second for them and not fifty.
//
// The owner keeps the probe until the pipeline is stopped (the streaming threads joined).
class LowBandProbe {
public:
    // Mixes interleaved frames of one sample format to mono floats in [-1, 1].
    using Mix = void (*)(const guint8* data, std::size_t frames, int channels,
                         std::vector<float>& mono);

    LowBandProbe(GstElement* sink, std::function<void()> ready);
    ~LowBandProbe();
    LowBandProbe(const LowBandProbe&) = delete;
    LowBandProbe& operator=(const LowBandProbe&) = delete;

    // UI thread.
    void attach();
    void detach();
    std::vector<LowBandMeter::Window> take();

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
    std::vector<float> mono_;
    std::vector<LowBandMeter::Window> done_;

    std::mutex mutex_;
    std::vector<LowBandMeter::Window> windows_;
};

} // namespace qub
