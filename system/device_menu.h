#pragma once

#include "system/mixer.h"

#include <QString>
#include <QStringList>
#include <array>

namespace qub {

// The audio-device menu: entries 0 to 9, one per usable device. An entry without a caption is
// hidden, except entry 0, which always shows.
struct DeviceMenu {
    std::array<QString, kMixerDeviceLimit> captions; // "デバイス" + n + "：" + name
    std::array<QString, kMixerDeviceLimit> names;    // the device's name as it gave it
};

// Builds the menu from the device names of devices 0 to 9 in order. A device without a name gets
// no entry, nor does one whose name, with every "(WDM)" removed, is the name of the entry just
// before it (the same card offered twice).
DeviceMenu device_menu(const QStringList& names);

// A volume on the mixer scale as a percentage of 65535, to the nearest whole percent (as the
// desktop shows it).
int volume_percent(int value);

} // namespace qub
