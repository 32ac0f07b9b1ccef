/*
 * Binds three dispatcher command words to the intake: the command-line files, files from the open
 * dialog and a folder from the folder browser. Each action ignores its argument, hands its paths
 * over and returns true. The lambdas capture the intake, the program state and the dialogs by
 * reference, so these must outlive the dispatcher's actions.
 */
#include "playlist/intake_commands.h"

#include "common/dialogs.h"
#include "common/dispatcher.h"
#include "common/player_state.h"
#include "common/startup_trace.h"
#include "playlist/file_intake.h"
#include "playlist/media_files.h"

namespace qub {

void register_intake_commands(Dispatcher& dispatcher, FileIntake& intake,
                              const ProgramState& program, MediaDialogs& dialogs) {
    dispatcher.set_action(CommandWord::CommandLineFiles, [&intake, &program](const QString&) {
        intake.take_paths(program.command_line_files, true);
        startup_mark("command-line files taken");
        return true;
    });
    dispatcher.set_action(CommandWord::OpenFiles, [&intake, &dialogs](const QString&) {
        intake.open_files(
            dialogs.open_files(QStringLiteral("メディアファイル|") + kMediaPatterns.toString(),
                               QStringLiteral("メディアファイルを開く")));
        return true;
    });
    dispatcher.set_action(CommandWord::OpenFolder, [&intake, &dialogs](const QString&) {
        intake.open_folder(
            dialogs.choose_folder(QStringLiteral("再生するフォルダを選択してください。")));
        return true;
    });
}

} // namespace qub
