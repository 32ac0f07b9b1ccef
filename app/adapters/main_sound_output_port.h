#pragma once

#include "playback/media_device.h"
#include "system/volume_controls.h"

namespace qub {

// The chosen audio device as the media device's engine plays on it. It only keeps the device's
// reference, so it may be built before the device.
class MainSoundOutputPort final : public SoundOutputPort {
public:
    explicit MainSoundOutputPort(MediaDevice& device) : device_(device) {}
    void play_on(const QString& device_name) override { device_.engine().set_output(device_name); }

private:
    MediaDevice& device_;
};

} // namespace qub
