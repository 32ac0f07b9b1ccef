#pragma once

namespace qub {

class Dispatcher;
class FileChooser;
class MessageBoxes;
struct ProgramState;
struct SkinState;

// The skin's command words that need no window of the player's own: "7" (a skin package chosen
// in the open dialog, installed) and "5" (the skin's version text in a message box).
void register_skin_package_commands(Dispatcher& dispatcher, FileChooser& chooser,
                                    MessageBoxes& boxes, const ProgramState& program,
                                    const SkinState& skin);

} // namespace qub
