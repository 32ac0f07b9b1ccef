#pragma once

#include "tests/support/event_loop.h"

#include <QProcess>
#include <QString>
#include <functional>

namespace qub::test {

// A program of the desktop (a window manager, a notification-area host) on the test run's X
// server for as long as a test needs it. Started here, waited for until ready() holds, and
// stopped by its own PID at the end.
class DesktopProgram {
public:
    DesktopProgram(const QString& program, const QStringList& arguments,
                   std::function<bool()> ready);
    ~DesktopProgram();
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    // Whether it came up: started and ready() held within ten seconds.
    bool ready() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};

// A window manager is running on the test run's X server.
bool window_manager_running();

} // namespace qub::test
