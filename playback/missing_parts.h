#pragma once

#include <QString>

namespace qub {

// The Debian package that brings the GStreamer plugin described by a missing-plugin installer
// detail ("gstreamer|1.0|playbin|WMA decoder|decoder-audio/x-wma, wmaversion=(int)2").
QString package_for_missing_plugin(QStringView installer_detail);

// The General MIDI soundfont for fluiddec: "sounds/sf2" under the data folders, the Debian
// default ("default-GM.sf2") first, else the first ".sf2" by name. "" when there is none.
QString find_soundfont();

inline constexpr const char* kSoundfontPackage = "timgm6mb-soundfont";

} // namespace qub
