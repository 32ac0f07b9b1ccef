#pragma once

#include <QList>
#include <QString>

namespace qub::test {

// What one process made on the test run's shared servers, so a test that shares the sound server
// and the X server with other suites looks only at its own.

// The sound server's sink inputs whose application.process.id is pid.
QList<int> sink_inputs_of(qint64 pid);

// The X windows (ids as wmctrl writes them, "0x...") whose _NET_WM_PID is pid; needs a window
// manager that lists client windows.
QStringList windows_of(qint64 pid);

} // namespace qub::test
