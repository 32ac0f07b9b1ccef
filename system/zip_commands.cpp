/*
 * Binds the ExtractZip command to opening the zip dialog with the given file chooser.
 */
#include "system/zip_commands.h"

#include "common/dialogs.h"
#include "common/dispatcher.h"
#include "system/zip_dialog.h"

namespace qub {

void register_zip_commands(Dispatcher& dispatcher, ZipDialog& zip_window, FileChooser& chooser) {
    // The argument is ignored and the action always reports the command handled.
    dispatcher.set_action(CommandWord::ExtractZip, [&zip_window, &chooser](const QString&) {
        zip_window.open_by_menu(chooser);
        return true;
    });
}

} // namespace qub
