#include "tests/support/event_loop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>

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

void when_modal_shown(std::function<bool(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped while act runs: it may close the window and run events meanwhile.
        timer->stop();
        if (act(modal))
            timer->deleteLater();
        else
            timer->start();
    });
    timer->start();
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
