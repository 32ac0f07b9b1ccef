#include "skin/skin_commands.h"

#include "common/dialogs.h"
#include "common/dispatcher.h"
#include "common/player_state.h"
#include "skin/skin_install.h"

namespace qub {

void register_skin_package_commands(Dispatcher& dispatcher, FileChooser& chooser,
                                    MessageBoxes& boxes, const ProgramState& program,
                                    const SkinState& skin) {
    dispatcher.set_action(CommandWord::InstallSkin, [&chooser, &boxes, &program](const QString&) {
        install_skin_package(chooser, program.places, boxes);
        return true;
    });
    dispatcher.set_action(CommandWord::SkinVersion, [&boxes, &skin](const QString&) {
        boxes.message_box(skin.version_text, kStyleInformation,
                          QStringLiteral("スキンのバージョン"));
        return true;
    });
}

} // namespace qub
