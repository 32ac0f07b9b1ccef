#pragma once

#include "common/player_state.h"

#include <QString>

namespace qub {

// options.ini beside config.ini: the options config.ini has no line for (the time server,
// the priority as "high", "normal" or "low"), kept apart so that config.ini stays as every
// version of the player reads it. Lines "name=value" in UTF-8, ended by CR LF. Lines this
// version does not know are kept when it writes the file again.
inline constexpr auto kOptionsFileName = u"options.ini";

// Reads the options the file names into `options`; the others keep their values. A missing or
// unreadable file changes nothing.
void read_options_file(const QString& path, OptionState& options);

// Writes the options, keeping the lines of other names; atomically, so a failed write leaves the
// previous file whole. False when it failed.
bool write_options_file(const QString& path, const OptionState& options);

} // namespace qub
