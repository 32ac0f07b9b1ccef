#pragma once

namespace qub {

class CommandMailbox;
class Dispatcher;
class FileChooser;
class MessageBoxes;
class SkinLoader;
struct ProgramState;
struct SkinState;

// The skin's command words that need no window of the player's own: "7" (a skin package chosen
// in the open dialog, installed) and "5" (the skin's version text in a message box).
void register_skin_package_commands(Dispatcher& dispatcher, FileChooser& chooser,
                                    MessageBoxes& boxes, const ProgramState& program,
                                    const SkinState& skin);

// "1": another skin, chosen in the open dialog (started in the skin install folder, the skin
// folders offered beside it) and loaded while the loading window shows. The word goes back to
// "0" first; a cancelled dialog or a chosen name that is no file fails the run.
void register_skin_change_command(Dispatcher& dispatcher, CommandMailbox& mailbox,
                                  FileChooser& chooser, const ProgramState& program,
                                  SkinLoader& loader);

} // namespace qub
