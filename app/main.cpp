// QUBmp: the mascot media player.
#include "app/application.h"
#include "app/command_line.h"
#include "app/fonts.h"
#include "app/qt_texts.h"
#include "app/termination_signals.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QUBmp"));
    QApplication::setQuitOnLastWindowClosed(false);
    qub::install_font_substitutions();
    const auto qt_texts = qub::install_japanese_qt_texts();

    const qub::CommandLine command_line =
        qub::read_command_line(QApplication::arguments().mid(1), QDir::currentPath());
    qub::Application player(QApplication::applicationDirPath(), command_line);
    qub::on_termination_signal(&player, [&player] { player.shutdown(); });
    if (!player.start())
        return 0;
    return QApplication::exec();
}
