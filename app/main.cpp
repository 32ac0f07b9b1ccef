// QUBmp: the mascot media player.
#include "app/application.h"
#include "app/process/command_line.h"
#include "app/process/termination_signals.h"
#include "app/windows/fonts.h"
#include "app/windows/qt_texts.h"
#include "app/windows/window_system.h"
#include "common/startup_trace.h"
#include "system/session_bus.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    qub::choose_qt_platform(argc, argv);
    qub::forgo_session_bus_autolaunch();
    QApplication app(argc, argv);
    qub::startup_mark("Qt started");
    qub::trace_window_exposures(app);
    qub::log_window_system_limits();
    QApplication::setApplicationName(QStringLiteral("QUBmp"));
    QApplication::setQuitOnLastWindowClosed(false);
    qub::install_font_substitutions();
    const auto qt_texts = qub::install_japanese_qt_texts();

    const qub::CommandLine command_line =
        qub::read_command_line(QApplication::arguments().mid(1), QDir::currentPath());
    qub::Application player(QApplication::applicationDirPath(), command_line,
                            qub::real_player_services());
    qub::startup_mark("windows built");
    qub::on_termination_signal(&player.main_window(), [&player] { player.shutdown(); });
    // A request to end that came during the start has run its shutdown already; the event loop
    // it asked to leave had not begun yet.
    if (!player.start() || player.shut_down())
        return 0;
    return QApplication::exec();
}
