#pragma once

#include <QString>

namespace qub {

// Whether the desktop offers a session bus: its address is given, or the bus socket of the
// user's runtime folder is there.
bool session_bus_offered(const QString& address, const QString& runtime_folder);

// Where no session bus is offered, asking for one (the media controls, Qt's tray and
// accessibility) would make the bus library start one of its own: a program looked up on PATH
// and run from this process while its threads work, and an X11-bound bus left behind. This gives
// the process, and the programs it starts, a bus address that fails at once instead. Called
// before anything asks for the bus.
void forgo_session_bus_autolaunch();

} // namespace qub
