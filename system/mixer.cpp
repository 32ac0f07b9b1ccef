/*
 * Drives a PulseAudio sound server for the volume controls. Each public call lists the sinks
 * afresh through Server, which runs one blocking operation at a time, and device numbers are
 * positions in that index-sorted list, capped at kMixerDeviceLimit. mixer_open() maps a growing
 * handle to a sink name in open_. The volume calls find the sink again by that name and its index
 * and convert between pulse volumes and the 0..kMixerVolumeMax scale. A call fails when the server
 * cannot be reached or does not answer in time.
 */
#include "system/mixer.h"

#include <QLoggingCategory>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <pulse/pulseaudio.h>

namespace qub {

namespace {

Q_LOGGING_CATEGORY(lcMixer, "qub.system.mixer")

int to_scale(pa_volume_t volume) {
    // PA_VOLUME_NORM maps to kMixerVolumeMax, so half of it, 32768, gives half the scale; volumes
    // above normal are clamped to the top.
    const double scaled = std::round(double(volume) * kMixerVolumeMax / PA_VOLUME_NORM);
    return static_cast<int>(std::min<double>(scaled, kMixerVolumeMax));
}

pa_volume_t from_scale(int value) {
    // This is the inverse of to_scale, rounded to the nearest pulse volume.
    return static_cast<pa_volume_t>(std::lround(double(value) * PA_VOLUME_NORM / kMixerVolumeMax));
}

} // namespace

struct Mixer::Sink {
    // The server's sink index, which is also the line id handed out by mixer_list_devices.
    quint32 index = 0;
    QString name;
    QString description;
    // The per-channel volume as read; it is kept whole, so writing it back keeps the balance
    // between channels.
    pa_cvolume volume{};
};

// The connection to the sound server: a threaded main loop and one context, connected on first
// use and again after a failure. Operations run one at a time from the caller's thread, which
// waits for their callbacks at most `time_out`.
struct Mixer::Server {
    Server(std::chrono::milliseconds wait, const QString& address)
        : time_out(wait), server_address(address.toUtf8()) {
        loop = pa_threaded_mainloop_new();
        // If the loop cannot be created or started, loop stays null and connect() fails on every
        // call.
        if (loop && pa_threaded_mainloop_start(loop) < 0) {
            pa_threaded_mainloop_free(loop);
            loop = nullptr;
        }
    }

    ~Server() {
        if (!loop)
            return;
        // The context is released while the loop still runs, before the loop is stopped and freed.
        drop();
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    // Called on the main loop's thread when an operation has its answer.
    void finish() {
        // done is written under the mutex, so the waiter's predicate sees it when it wakes.
        const std::lock_guard lock(mutex);
        done = true;
        answered.notify_all();
    }

    static void on_state(pa_context* context, void* data) {
        auto* self = static_cast<Server*>(data);
        const std::lock_guard lock(self->mutex);
        // state is atomic because broken() and connect() read it without the mutex.
        self->state = pa_context_get_state(context);
        self->answered.notify_all();
    }

    bool broken() const {
        const pa_context_state_t s = state;
        return s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED;
    }

    // Waits, with `mutex` free, until `ready` holds, the context fails, or the time runs out.
    template <class Ready> bool wait(Ready ready) {
        std::unique_lock lock(mutex);
        answered.wait_for(lock, time_out, [&] { return ready() || broken(); });
        // Even after a failure or a time-out the result is the predicate itself, so a late answer
        // that made it true still counts.
        return ready();
    }

    bool connect() {
        if (!loop)
            return false;
        // A ready context is reused; one in any other state is thrown away and built again.
        if (context && state == PA_CONTEXT_READY)
            return true;
        drop();
        // The context is created and connected with the loop lock held, because the loop thread
        // may run callbacks at the same time.
        pa_threaded_mainloop_lock(loop);
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "QUBmp");
        int result = -1;
        if (context) {
            state = PA_CONTEXT_UNCONNECTED;
            pa_context_set_state_callback(context, &Server::on_state, this);
            // The state callback is set before connecting, so no change is missed. An empty
            // address leaves the choice of server to the library, and PA_CONTEXT_NOAUTOSPAWN keeps
            // it from starting a server when none runs.
            result = pa_context_connect(
                context, server_address.isEmpty() ? nullptr : server_address.constData(),
                PA_CONTEXT_NOAUTOSPAWN, nullptr);
        }
        pa_threaded_mainloop_unlock(loop);
        if (result < 0 || !wait([this] { return state == PA_CONTEXT_READY; })) {
            qCInfo(lcMixer) << "no sound server answers";
            drop();
            return false;
        }
        return true;
    }

    void drop() {
        pa_threaded_mainloop_lock(loop);
        if (context) {
            // The callback is cleared first, so the disconnect does not call on_state for a
            // context being thrown away.
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
            context = nullptr;
        }
        state = PA_CONTEXT_UNCONNECTED;
        pa_threaded_mainloop_unlock(loop);
    }

    // Starts an operation with start(context) and waits for its answer. A server that does not
    // answer in time is dropped; the next call connects again.
    template <class Start> bool run(Start start) {
        if (!connect())
            return false;
        {
            const std::lock_guard lock(mutex);
            // done is cleared before the start, so an earlier operation's answer cannot end this
            // wait.
            done = false;
        }
        pa_threaded_mainloop_lock(loop);
        pa_operation* operation = start(context);
        pa_threaded_mainloop_unlock(loop);
        // A null operation means the request was not sent, so no callback will come to wait for.
        if (!operation)
            return false;
        const bool answered_in_time = wait([this] { return done; });
        pa_threaded_mainloop_lock(loop);
        if (!answered_in_time)
            pa_operation_cancel(operation); // no callback runs after this
        pa_operation_unref(operation);
        pa_threaded_mainloop_unlock(loop);
        if (!answered_in_time) {
            qCWarning(lcMixer) << "the sound server did not answer in time";
            // The context is dropped, so the next run connects from scratch.
            drop();
        }
        return answered_in_time;
    }

    std::chrono::milliseconds time_out;
    QByteArray server_address;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::atomic<pa_context_state_t> state = PA_CONTEXT_UNCONNECTED;
};

namespace {

struct SinkListCall {
    Mixer::Server* server;
    std::vector<Mixer::Sink>* sinks;
    // Set when the listing ends with an error rather than its normal end.
    bool failed = false;
};

struct SuccessCall {
    Mixer::Server* server;
    bool success = false;
};

} // namespace

Mixer::Mixer(std::chrono::milliseconds time_out, const QString& server)
    : server_(std::make_unique<Server>(time_out, server)) {}

Mixer::~Mixer() = default;

std::optional<std::vector<Mixer::Sink>> Mixer::sinks() {
    std::vector<Sink> found;
    SinkListCall call{server_.get(), &found};
    const auto on_sink = [](pa_context*, const pa_sink_info* info, int eol, void* data) {
        auto* c = static_cast<SinkListCall*>(data);
        if (eol != 0) {
            // A positive eol marks the normal end of the list and a negative one an error; either
            // way the waiting thread is woken.
            c->failed = eol < 0;
            c->server->finish();
            return;
        }
        c->sinks->push_back({info->index, QString::fromUtf8(info->name),
                             QString::fromUtf8(info->description ? info->description : ""),
                             info->volume});
    };
    if (!server_->run([&](pa_context* context) {
            return pa_context_get_sink_info_list(context, on_sink, &call);
        }) ||
        call.failed)
        return std::nullopt;
    // The server's order: by index, which only grows as sinks are added.
    std::sort(found.begin(), found.end(),
              [](const Sink& a, const Sink& b) { return a.index < b.index; });
    return found;
}

std::optional<int> Mixer::mixer_device_named(const QString& name) {
    const auto all = sinks();
    if (!all)
        return std::nullopt;
    // Only the first kMixerDeviceLimit sinks are offered, so a sink beyond them has no device
    // number.
    const int offered = std::min<int>(static_cast<int>(all->size()), kMixerDeviceLimit);
    for (int device = 0; device < offered; ++device) {
        if ((*all)[static_cast<std::size_t>(device)].name == name)
            return device;
    }
    return std::nullopt;
}

std::optional<QString> Mixer::default_device_name() {
    const QString asked = qEnvironmentVariable("PULSE_SINK");
    // PULSE_SINK wins only when it names an offered sink; otherwise the server's default sink is
    // asked for, which can be empty when the server names none.
    if (!asked.isEmpty() && mixer_device_named(asked))
        return asked;
    QString name;
    struct Call {
        Server* server;
        QString* name;
    } call{server_.get(), &name};
    const auto on_info = [](pa_context*, const pa_server_info* info, void* data) {
        auto* c = static_cast<Call*>(data);
        if (info && info->default_sink_name)
            *c->name = QString::fromUtf8(info->default_sink_name);
        c->server->finish();
    };
    if (!server_->run([&](pa_context* context) {
            return pa_context_get_server_info(context, on_info, &call);
        }))
        return std::nullopt;
    return name;
}

std::optional<MixerOpened> Mixer::mixer_open(int device) {
    const auto all = sinks();
    if (!all)
        return std::nullopt;
    const int offered = std::min<int>(static_cast<int>(all->size()), kMixerDeviceLimit);
    if (device < 0 || device >= offered)
        return std::nullopt;
    // Handles only grow, so a closed handle is never given to a later device.
    const quintptr handle = next_handle_++;
    const Sink& sink = (*all)[static_cast<std::size_t>(device)];
    open_[handle] = sink.name;
    // offered - 1 is the highest device number: with 3 sinks it is 2.
    return MixerOpened{handle, offered - 1, sink.name};
}

std::optional<Mixer::Sink> Mixer::open_sink(quintptr handle, quint32 line_id) {
    const auto it = open_.find(handle);
    if (it == open_.end())
        return std::nullopt;
    const auto all = sinks();
    if (!all)
        return std::nullopt;
    for (const Sink& sink : *all) {
        // Both the name and the index must match, so a sink that was removed and added again under
        // a new index is not found through the old line id.
        if (sink.name == it->second && sink.index == line_id)
            return sink;
    }
    return std::nullopt;
}

std::optional<VolumeControl> Mixer::mixer_find_volume(quintptr handle, quint32 line_id) {
    if (!open_sink(handle, line_id))
        return std::nullopt;
    return VolumeControl{};
}

std::optional<VolumeReading> Mixer::mixer_get_volume(quintptr handle, quint32 line_id) {
    const auto sink = open_sink(handle, line_id);
    if (!sink)
        return std::nullopt;
    const VolumeControl control;
    // The loudest channel gives the single value shown, and the raw channel volumes are kept for
    // mixer_restore_volume.
    VolumeReading reading{
        to_scale(pa_cvolume_max(&sink->volume)), control.maximum, control.minimum, {}};
    reading.channels.assign(sink->volume.values, sink->volume.values + sink->volume.channels);
    return reading;
}

namespace {

bool write_volume(Mixer::Server& server, const QString& sink, const pa_cvolume& volume) {
    SuccessCall call{&server};
    const QByteArray name = sink.toUtf8();
    const auto on_done = [](pa_context*, int success, void* data) {
        auto* c = static_cast<SuccessCall*>(data);
        c->success = success != 0;
        c->server->finish();
    };
    return server.run([&](pa_context* context) {
        return pa_context_set_sink_volume_by_name(context, name.constData(), &volume, on_done,
                                                  &call);
    }) && call.success;
}

} // namespace

bool Mixer::mixer_set_volume(quintptr handle, quint32 line_id, int value) {
    const VolumeControl control;
    // Values out of range are refused before the server is asked.
    if (value < control.minimum || value > control.maximum)
        return false;
    auto sink = open_sink(handle, line_id);
    if (!sink)
        return false;
    // Scaling keeps the balance: channels at 60000 and 30000 scaled to 45000 become 45000 and
    // 22500.
    pa_cvolume_scale(&sink->volume, from_scale(value));
    return write_volume(*server_, sink->name, sink->volume);
}

bool Mixer::mixer_restore_volume(quintptr handle, quint32 line_id, const VolumeReading& reading) {
    auto sink = open_sink(handle, line_id);
    if (!sink)
        return false;
    // With the same channel count, the saved per-channel volumes go back unchanged.
    if (reading.channels.size() == sink->volume.channels) {
        std::copy(reading.channels.begin(), reading.channels.end(), sink->volume.values);
    } else {
        // The device changed its channels meanwhile: the loudest one gets the old level.
        const auto loudest = std::max_element(reading.channels.begin(), reading.channels.end());
        pa_cvolume_set(&sink->volume, sink->volume.channels,
                       loudest == reading.channels.end() ? PA_VOLUME_MUTED : *loudest);
    }
    // Nothing is written when the resulting volume is not a valid pulse channel volume.
    if (!pa_cvolume_valid(&sink->volume))
        return false;
    return write_volume(*server_, sink->name, sink->volume);
}

MixerDevices Mixer::mixer_list_devices(quintptr handle, int component_type,
                                       int highest_destination) {
    MixerDevices devices;
    const auto all = sinks();
    const auto open = open_.find(handle);
    // There is one name per device number up to highest_destination, capped at the last offered
    // number; a position without a sink, or every position when listing fails, gets an empty name.
    for (int d = 0; d <= std::min(highest_destination, kMixerDeviceLimit - 1); ++d) {
        const bool present = all && d < static_cast<int>(all->size());
        devices.names.append(present ? (*all)[static_cast<std::size_t>(d)].description : QString());
    }
    // Lines are reported only for the speakers component of an open handle.
    if (!all || open == open_.end() || component_type != kSpeakersComponent)
        return devices;
    for (const Sink& sink : *all) {
        if (sink.name == open->second)
            devices.lines.push_back(
                {sink.index, kSpeakersComponent, sink.description, sink.volume.channels});
    }
    return devices;
}

void Mixer::mixer_close(quintptr handle) {
    // Closing an unknown handle does nothing.
    open_.erase(handle);
}

} // namespace qub
