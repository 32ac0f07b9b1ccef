#pragma once

#include "updater/update_flow.h"

namespace upd {

// The exit status of an unattended run: 0 updated or nothing to do, 1 some files could not be
// fetched, 2 aborted or refused (or no server to ask).
int exit_status(Outcome outcome);

// Runs the start button's flow without a window: log lines and the closing message go to
// standard output (an abort's message to standard error). Returns the exit status; the event
// loop of the running application carries the transfers.
int run_batch(const QString& program_folder, const UpdateConfig& config);

} // namespace upd
