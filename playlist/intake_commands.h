#pragma once

namespace qub {

class Dispatcher;
class FileIntake;
class MediaDialogs;
struct ProgramState;

// The intake's command words: "32" (the files of the command line, with auto play turned on),
// "oppfile" (files chosen in the open dialog) and "oppfolder" (a chosen folder).
void register_intake_commands(Dispatcher& dispatcher, FileIntake& intake,
                              const ProgramState& program, MediaDialogs& dialogs);

} // namespace qub
