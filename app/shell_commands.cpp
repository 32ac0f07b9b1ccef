#include "app/shell_commands.h"

#include "common/paths.h"

#include <QFileInfo>

namespace qub {

namespace {
constexpr int kInformationStyle = 64;
} // namespace

QString version_message() {
    const int major = kVersionNumber / 100;
    const int minor = kVersionNumber % 100;
    return u"QUBmp Ver" + QString::number(major) + u'.' +
           QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0')) +
           u"\r\n\r\nいつもご利用いただき、ありがとうございます。";
}

bool show_player_version(const MessageBoxFn& message_box) {
    message_box(version_message(), kInformationStyle, QStringLiteral("本体のバージョン"));
    return true;
}

bool start_network_update(const QString& program_folder,
                          const std::function<void(const QString& program)>& start_program,
                          const std::function<void()>& shutdown) {
    const QString updater = program_file(program_folder, QStringLiteral("update"));
    if (QFileInfo(updater).isFile())
        start_program(updater);
    shutdown();
    return true;
}

} // namespace qub
