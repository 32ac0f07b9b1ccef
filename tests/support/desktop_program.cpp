/*
 * Starts a desktop program with stdout discarded and stderr passed through, then waits until it
 * runs and ready() holds. The destructor sends SIGTERM and kills the program after 5 s.
 */
#include "tests/support/desktop_program.h"

namespace qub::test {

DesktopProgram::DesktopProgram(const QString& program, const QStringList& arguments,
                               std::function<bool()> ready) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(program, arguments);
    ready_ = process_.waitForStarted(10000) &&
             wait_for([&] { return process_.state() == QProcess::Running && ready(); });
}

DesktopProgram::~DesktopProgram() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool window_manager_running() {
    return QProcess::execute(QStringLiteral("wmctrl"), {QStringLiteral("-m")}) == 0;
}

} // namespace qub::test
