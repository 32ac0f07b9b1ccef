#include "tests/support/desktop_program.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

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

bool wait_for(const std::function<bool()>& done, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout_ms)
            return done();
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

bool window_manager_running() {
    return QProcess::execute(QStringLiteral("wmctrl"), {QStringLiteral("-m")}) == 0;
}

} // namespace qub::test
