#pragma once

#include "system/mixer.h"

#include <QString>
#include <vector>

namespace qub::test {

// A null sink of the test's own on the test run's sound server, loaded with pactl and unloaded
// by its module index when the object goes, so other suites never see its volume change. Loading
// or unloading renumbers the devices after it: suites that use it share the CTest resource lock
// qub_test_sinks.
class OwnSink {
public:
    explicit OwnSink(const QString& description);
    ~OwnSink();
    OwnSink(const OwnSink&) = delete;
    OwnSink& operator=(const OwnSink&) = delete;

    bool loaded() const { return module_ >= 0; }
    const QString& name() const { return name_; }
    // The raw volume of each channel as pactl reports it (65536 is full volume).
    std::vector<int> volumes() const;
    void set_volumes(const QStringList& per_channel) const;
    // Unloads the sink now (it vanishes under whoever uses it), and loads it again by its name.
    void unload();
    void load();

private:
    QString description_;
    QString name_;
    int module_ = -1;
};

// The device number under which the mixer offers a sink; -1 when it does not.
int device_of(Mixer& mixer, const QString& sink);

// Runs pactl with the arguments; its output, or "" when it failed.
QString pactl(const QStringList& arguments);

} // namespace qub::test
