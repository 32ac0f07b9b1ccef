#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace qub::test {

bool wait_for(const std::function<bool()>& done, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout_ms)
            return done();
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Between rounds the processes under test get the CPU.
        QThread::msleep(5);
    }
    return true;
}

void let_run(int ms) {
    wait_for([] { return false; }, ms);
}

QString run_with_events(const QString& program, const QStringList& args, int timeout_ms) {
    QProcess tool;
    tool.start(program, args);
    // The state, not waitForFinished's answer: an end noticed while events run leaves the
    // process not running, and waitForFinished then answers false forever.
    QElapsedTimer clock;
    clock.start();
    while (tool.state() != QProcess::NotRunning && clock.elapsed() < timeout_ms) {
        if (!tool.waitForFinished(10))
            QCoreApplication::processEvents();
    }
    if (tool.state() != QProcess::NotRunning) {
        tool.kill();
        tool.waitForFinished(5000);
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

} // namespace qub::test
