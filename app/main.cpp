// QUBmp: the mascot media player.
#include "app/application.h"
#include "app/command_line.h"
#include "app/fonts.h"
#include "app/termination_signals.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QUBmp"));
    QApplication::setQuitOnLastWindowClosed(false);
    qub::install_font_substitutions();

    const qub::CommandLine command_line =
        qub::split_command_line(qub::command_line_text(QApplication::arguments().mid(1)));
    qub::Application player(QApplication::applicationDirPath(), command_line);
    qub::on_termination_signal(&player, [&player] { player.shutdown(); });
    if (!player.start())
        return 0;
    return QApplication::exec();
}
