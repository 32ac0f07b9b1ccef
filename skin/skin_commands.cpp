/*
 * Binds three skin command words to dispatcher actions: installing a skin package, showing the
 * skin's version text, and changing skin through an open dialog. The lambdas capture their
 * collaborators by reference, so these must outlive any run of the actions.
 */
#include "skin/skin_commands.h"

#include "common/command_mailbox.h"
#include "common/dialogs.h"
#include "common/dispatcher.h"
#include "common/paths.h"
#include "common/player_state.h"
#include "skin/skin_install.h"
#include "skin/skin_loader.h"

#include <QFileInfo>

namespace qub {

void register_skin_package_commands(Dispatcher& dispatcher, FileChooser& chooser,
                                    MessageBoxes& boxes, const ProgramState& program,
                                    const SkinState& skin) {
    dispatcher.set_action(CommandWord::InstallSkin, [&chooser, &boxes, &program](const QString&) {
        install_skin_package(chooser, program.places, boxes);
        // The action returns true whatever the install did, so this word never fails its run.
        return true;
    });
    dispatcher.set_action(CommandWord::SkinVersion, [&boxes, &skin](const QString&) {
        boxes.message_box(skin.version_text, kStyleInformation,
                          QStringLiteral("スキンのバージョン"));
        return true;
    });
}

void register_skin_change_command(Dispatcher& dispatcher, CommandMailbox& mailbox,
                                  FileChooser& chooser, const ProgramState& program,
                                  SkinLoader& loader) {
    dispatcher.set_action(
        CommandWord::ChangeSkin, [&mailbox, &chooser, &program, &loader](const QString&) {
            // The word is reset before the dialog opens, so it is already "0" even when the dialog
            // is then cancelled.
            mailbox.set_word(QStringLiteral("0"));
            const QString chosen = chooser.open_file_at(
                QStringLiteral("専用スキンファイル（.qsf）|*.qsf"), QStringLiteral("スキンを開く"),
                program_file(program.places.skin_install_folder(),
                             QStringLiteral("スキンを選択してください。")),
                program.places.skin_folders());
            // A cancelled dialog gives an empty name, and a folder or a file that has vanished
            // also fails. In both cases the loader is not called.
            if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
                return false;
            loader.change_skin(chosen);
            return true;
        });
}

} // namespace qub
