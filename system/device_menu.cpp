/*
 * Turns the device names into the captions and names of the device menu, and converts a mixer
 * volume into a percentage.
 */
#include "system/device_menu.h"

#include <algorithm>
#include <cmath>

namespace qub {

DeviceMenu device_menu(const QStringList& names) {
    DeviceMenu menu;
    const int count = std::min<int>(static_cast<int>(names.size()), kMixerDeviceLimit);
    for (int d = 0; d < count; ++d) {
        const QString& name = names[d];
        if (name.isEmpty())
            continue;
        const QString shown = QString(name).remove(QStringLiteral("(WDM)"));
        const auto entry = static_cast<std::size_t>(d);
        // The comparison is against the previous entry's stored raw name, which is "" when that
        // device was skipped. For example, "A" followed by "A(WDM)" gives only one entry.
        if (d >= 1 && shown == menu.names[entry - 1])
            continue;
        menu.captions[entry] = QStringLiteral("デバイス") + QString::number(d) + u'：' + shown;
        menu.names[entry] = name;
    }
    return menu;
}

int volume_percent(int value) {
    // For example, a value of half the maximum rounds to 50.
    return static_cast<int>(std::lround(value / double(kMixerVolumeMax) * 100));
}

} // namespace qub
