#pragma once

#include <QString>

namespace upd {

// This updater's own version.
inline constexpr int kMajor = 2;
inline constexpr int kMinor = 0;
inline constexpr int kRevision = 0;

// The version as the greeting writes it: major, ".", the minor with a leading "0" when it is
// a single digit, and the revision as ".00"+r, ".0"+r or "."+r (1.5.0.40 gives "1.05.040");
// no revision part for revision 0.
QString version_text(int major, int minor, int revision);

// The first lines of the log when the window opens.
QString greeting();

} // namespace upd
