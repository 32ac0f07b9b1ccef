/*
 * Test helpers wrap the pactl command to load null sinks under unique names, read and set their
 * raw channel volumes and unload them. They also find a sink's index on the mixer by its device
 * id.
 */
#include "pulse_sink.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <atomic>

namespace qub::test {

// Runs pactl synchronously for up to 10 seconds. A timeout, crash or nonzero exit yields an empty
// string, so callers parse nothing.
QString pactl(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

OwnSink::OwnSink(const QString& description) : description_(description) {
    // The process id plus a counter shared by all sinks gives unique names, e.g. qub_test_1234_0
    // and then qub_test_1234_1.
    static std::atomic<int> serial{0};
    name_ = QStringLiteral("qub_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(serial++);
    load();
}

void OwnSink::load() {
    // Loading an already loaded sink does nothing.
    if (module_ >= 0)
        return;
    const QString loaded =
        pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
               QStringLiteral("sink_name=") + name_,
               QStringLiteral("sink_properties=\"device.description='%1'\"").arg(description_)});
    bool ok = false;
    // load-module prints the new module's index; empty or non-numeric output leaves -1, which
    // makes unload do nothing.
    const int module = loaded.trimmed().toInt(&ok);
    module_ = ok ? module : -1;
}

OwnSink::~OwnSink() {
    unload();
}

void OwnSink::unload() {
    if (module_ < 0)
        return;
    pactl({QStringLiteral("unload-module"), QString::number(module_)});
    module_ = -1;
}

// Only the first line of the output is read; each number before " /" is one channel's raw volume,
// in channel order.
std::vector<int> OwnSink::volumes() const {
    const QString text = pactl({QStringLiteral("get-sink-volume"), name_});
    static const QRegularExpression raw(QStringLiteral(R"((\d+) /)"));
    std::vector<int> found;
    const QString first_line = text.section(u'\n', 0, 0);
    for (auto it = raw.globalMatch(first_line); it.hasNext();)
        found.push_back(it.next().captured(1).toInt());
    return found;
}

// Probes indices from 0 until an open fails or kMixerDeviceLimit is reached, closing each handle
// before comparing.
int device_of(Mixer& mixer, const QString& sink) {
    for (int d = 0; d < kMixerDeviceLimit; ++d) {
        const auto opened = mixer.mixer_open(d);
        if (!opened)
            break;
        mixer.mixer_close(opened->handle);
        if (opened->device_id == sink)
            return d;
    }
    return -1;
}

// The per-channel values are appended as separate pactl arguments.
void OwnSink::set_volumes(const QStringList& per_channel) const {
    pactl(QStringList{QStringLiteral("set-sink-volume"), name_} + per_channel);
}

} // namespace qub::test
