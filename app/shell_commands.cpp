/*
 * Builds the version message and runs the network update in two steps. ask_network_update checks
 * the install and asks the user through the given message box, then calls prepare and posts a
 * word. start_network_update later launches the updater program if it is there, and calls shutdown
 * in every case. An install that is not portable gets the package manager notice instead of an
 * update.
 */
#include "app/shell_commands.h"

#include <QFileInfo>

namespace qub {

namespace {
constexpr int kInformationStyle = 64;
constexpr int kExclamationStyle = 48;
constexpr int kYesNoQuestionStyle = 36;
constexpr int kAnswerNo = 7;
} // namespace

QString version_message() {
    // The version number keeps the minor part in its last two digits: a number such as 205 gives
    // major 2 and minor 5, shown zero-padded as Ver2.05.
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

void ask_network_update(const FilePlaces& places, const MessageBoxFn& message_box,
                        const std::function<void()>& prepare,
                        const std::function<void(const QString& word)>& post) {
    if (!places.portable()) {
        message_box(package_manager_update_text(), kInformationStyle,
                    QStringLiteral("ネットワーク更新"));
        return;
    }
    if (!QFileInfo(places.program_file(QStringLiteral("update"))).isFile()) {
        message_box(QStringLiteral("アップデーターがありません。"), kExclamationStyle,
                    QStringLiteral("エラー"));
        return;
    }
    const int answer =
        message_box(QStringLiteral("アップデートのためにいったん終了します。\r\nよろしいですか？"),
                    kYesNoQuestionStyle, QStringLiteral("ネットワーク更新"));
    // Any answer but No goes on with the update, including whatever the box returns when it is
    // closed another way.
    if (answer == kAnswerNo)
        return;
    prepare();
    post(QStringLiteral("256"));
}

bool start_network_update(const FilePlaces& places,
                          const std::function<void(const QString& program)>& start_program,
                          const std::function<void()>& shutdown) {
    const QString updater = places.program_file(QStringLiteral("update"));
    // A missing updater is skipped without a message here; shutdown still runs and the result is
    // true either way.
    if (QFileInfo(updater).isFile())
        start_program(updater);
    shutdown();
    return true;
}

} // namespace qub
