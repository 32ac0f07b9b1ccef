#pragma once

namespace qub {

class Dispatcher;
class FileChooser;
class ZipDialog;

// The ZIP tool's command word "16": an archive chosen in the open dialog, opened in the tool.
void register_zip_commands(Dispatcher& dispatcher, ZipDialog& zip_window, FileChooser& chooser);

} // namespace qub
