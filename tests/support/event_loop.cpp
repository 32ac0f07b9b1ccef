#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

} // namespace qub::test
