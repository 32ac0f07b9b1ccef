#include "system/zip_commands.h"

#include "common/dialogs.h"
#include "common/dispatcher.h"
#include "system/form10.h"

namespace qub {

void register_zip_commands(Dispatcher& dispatcher, Form10& zip_window, FileChooser& chooser) {
    dispatcher.set_action(CommandWord::ExtractZip, [&zip_window, &chooser](const QString&) {
        zip_window.open_by_menu(chooser);
        return true;
    });
}

} // namespace qub
