/*
 * Provides the version box and the network update commands. ask_network_update checks the kind of
 * copy, the updater file and the user's answer, and only then posts the update word. That word's
 * action, start_network_update, launches the updater and shuts the player down.
 * register_shell_commands binds both words to the dispatcher and captures places, boxes and player
 * by reference, so these must outlive the registered actions.
 */
#include "app/process/shell_commands.h"

#include "app/core/player_actions.h"
#include "common/dispatcher.h"
#include "system/process_priority.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace qub {

QString version_message() {
    // Example: 200 gives major 2 and minor 0, shown as "2.00"; 215 would give "2.15".
    const int major = kVersionNumber / 100;
    const int minor = kVersionNumber % 100;
    // The minor part is padded to two digits with zeros.
    return u"QUBmp Ver" + QString::number(major) + u'.' +
           QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0')) +
           u"\r\n\r\nいつもご利用いただき、ありがとうございます。";
}

bool show_player_version(MessageBoxes& boxes) {
    boxes.message_box(version_message(), kStyleInformation, QStringLiteral("本体のバージョン"));
    return true;
}

void prepare_for_updater() {
    set_normal_priority();
    QCoreApplication::processEvents();
    QThread::msleep(1);
}

void ask_network_update(const FilePlaces& places, MessageBoxes& boxes,
                        const std::function<void()>& prepare,
                        const std::function<void(const QString& word)>& post) {
    // A non-portable copy gets only an information box and never posts.
    if (!places.portable()) {
        boxes.message_box(package_manager_update_text(), kStyleInformation,
                          QStringLiteral("ネットワーク更新"));
        return;
    }
    // The updater is checked before the question, so the user is not asked to close when there is
    // nothing to run.
    if (!QFileInfo(places.program_file(QStringLiteral("update"))).isFile()) {
        boxes.message_box(QStringLiteral("アップデーターがありません。"), kStyleExclamation,
                          QStringLiteral("エラー"));
        return;
    }
    const int answer = boxes.message_box(
        QStringLiteral("アップデートのためにいったん終了します。\r\nよろしいですか？"),
        kStyleYesNoQuestion, QStringLiteral("ネットワーク更新"));
    // Only a No answer stops here; any other answer goes on.
    if (answer == kAnswerNo)
        return;
    prepare();
    // The update runs through the dispatcher's "256" word, not by a direct call.
    post(QStringLiteral("256"));
}

bool start_network_update(const FilePlaces& places,
                          const std::function<void(const QString& program)>& start_program,
                          const std::function<void()>& shutdown) {
    const QString updater = places.program_file(QStringLiteral("update"));
    // The updater is checked again when the word runs. shutdown is called even when the file is
    // missing.
    if (QFileInfo(updater).isFile())
        start_program(updater);
    shutdown();
    return true;
}

void register_shell_commands(Dispatcher& dispatcher, const FilePlaces& places, MessageBoxes& boxes,
                             PlayerActions& player) {
    dispatcher.set_action(CommandWord::PlayerVersion,
                          [&boxes](const QString&) { return show_player_version(boxes); });
    dispatcher.set_action(CommandWord::NetworkUpdate, [&places, &player](const QString&) {
        return start_network_update(
            places, [](const QString& program) { QProcess::startDetached(program, {}); },
            [&player] { player.shutdown(); });
    });
}

} // namespace qub
