/*
 * Logs timestamped start-up steps under a category that stays silent unless its info level is
 * enabled. A clock started during static initialisation supplies the milliseconds, and
 * startup_mark and the exposure filter both format their lines through mark.
 * trace_window_exposures installs an application-wide event filter, parented to the application,
 * that logs the first Expose event seen for each object name.
 */
#include "common/startup_trace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QSet>

namespace qub {

namespace {

Q_LOGGING_CATEGORY(lcStartup, "qub.startup", QtWarningMsg)

// Started while the program is loaded, before main() runs.
const QElapsedTimer& load_clock() {
    // The lambda runs once, on the first call, so the clock is started exactly once and never
    // restarted.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}
// Calling load_clock during static initialisation starts the clock before main rather than at the
// first mark.
[[maybe_unused]] const QElapsedTimer& started_at_load = load_clock();

void mark(const QString& step) {
    qCInfo(lcStartup).noquote() << QString::asprintf("%8.2f ms  ",
                                                     double(load_clock().nsecsElapsed()) / 1e6) +
                                       step;
}

class ExposureTrace final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            const QString name = watched->objectName();
            // Keyed by object name, so windows that share a name, or have none, are reported only
            // once between them.
            if (!exposed_.contains(name)) {
                exposed_.insert(name);
                mark(name + QStringLiteral(" exposed"));
            }
        }
        // Returning false lets every event continue to its target.
        return false;
    }

private:
    QSet<QString> exposed_;
};

} // namespace

void startup_mark(const char* step) {
    // The category is checked first, so the string conversion is skipped while tracing is off.
    if (lcStartup().isInfoEnabled())
        mark(QString::fromUtf8(step));
}

void trace_window_exposures(QCoreApplication& app) {
    if (lcStartup().isInfoEnabled())
        app.installEventFilter(new ExposureTrace(&app));
}

} // namespace qub
