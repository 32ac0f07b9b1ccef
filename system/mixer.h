#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qub {

// Volumes on the scale the options dialog works in: 0 silent, 65535 the device's full volume.
inline constexpr int kMixerVolumeMax = 65535;
// The kind of line whose volume the player sets: the speakers (output) of a device.
inline constexpr int kSpeakersComponent = 4;
// Devices the player offers: numbers 0 to 9.
inline constexpr int kMixerDeviceLimit = 10;

// One line of the open device. Entry 0 of a line table is the device's own output volume; an
// output device of the sound server has no further lines of its own.
struct MixerLine {
    quint32 id = 0;
    int component_type = kSpeakersComponent;
    QString name;
    int channels = 0;
};

// A volume control: its range on the mixer scale.
struct VolumeControl {
    int minimum = 0;
    int maximum = kMixerVolumeMax;
};

// A line's volume as read: the loudest channel on the mixer scale, the control's range, and every
// channel exactly as the server holds it (so it can be given back without losing the balance).
struct VolumeReading {
    int value = 0;
    int maximum = kMixerVolumeMax;
    int minimum = 0;
    std::vector<quint32> channels;
};

struct MixerOpened {
    quintptr handle = 0;
    int highest_destination = 0; // the number of devices offered, less one
    QString device_id;           // stays the same for the device while it exists
};

// What mixer_list_devices reports: the ten device names as the devices give them ("" for a
// device without one) and the line table of the open device.
struct MixerDevices {
    QStringList names;
    std::vector<MixerLine> lines;
};

// The audio mixer over the sound server (PulseAudio or PipeWire's PulseAudio server): devices are
// its output sinks, numbered 0 to 9 in the server's order. Every call comes from the UI thread and
// returns within the time-out given at construction, failing when the server does not answer by
// then; libpulse's own thread stays inside. Without a sound server every open fails and nothing
// else is affected. Sinks may appear and vanish at any time: an operation on a handle whose sink
// has gone fails.
class Mixer {
public:
    // server: the server address as libpulse takes it; empty for the default one.
    explicit Mixer(std::chrono::milliseconds time_out = std::chrono::milliseconds(500),
                   const QString& server = {});
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens device number `device`; fails when there is no such device or no server.
    std::optional<MixerOpened> mixer_open(int device);
    // The number of the device the server knows by this name (a MixerOpened's device_id), and
    // the name of the device a stream that names none plays on (PULSE_SINK when it names a
    // device, else the server's default); nothing when there is none or no server.
    std::optional<int> mixer_device_named(const QString& name);
    std::optional<QString> default_device_name();
    // The volume control of a line of the open device.
    std::optional<VolumeControl> mixer_find_volume(quintptr handle, quint32 line_id);
    std::optional<VolumeReading> mixer_get_volume(quintptr handle, quint32 line_id);
    // Sets every channel so that the loudest one has `value`, keeping their balance; refused
    // (false) outside the control's range.
    bool mixer_set_volume(quintptr handle, quint32 line_id, int value);
    // Gives a line back the channels of an earlier reading exactly.
    bool mixer_restore_volume(quintptr handle, quint32 line_id, const VolumeReading& reading);
    // The names of devices 0 to highest_destination and the line table of the open device; a
    // device that cannot be read has an empty name. `component_type` selects the destination
    // line (the player asks for the speakers).
    MixerDevices mixer_list_devices(quintptr handle, int component_type, int highest_destination);
    void mixer_close(quintptr handle);

    // Internal: a sink as the server lists it, and the connection to the server.
    struct Sink;
    struct Server;

private:
    std::optional<std::vector<Sink>> sinks();
    std::optional<Sink> open_sink(quintptr handle, quint32 line_id);

    std::unique_ptr<Server> server_;
    std::map<quintptr, QString> open_; // handle -> sink name
    quintptr next_handle_ = 1;
};

} // namespace qub
