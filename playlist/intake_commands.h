#pragma once

namespace qub {

class Dialogs;
class Dispatcher;
class FileIntake;
struct ProgramState;

// The intake's command words: "32" (the files of the command line, with auto play turned on),
// "oppfile" (files chosen in the open dialog) and "oppfolder" (a chosen folder).
void register_intake_commands(Dispatcher& dispatcher, FileIntake& intake,
                              const ProgramState& program, Dialogs& dialogs);

} // namespace qub
