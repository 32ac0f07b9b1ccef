#pragma once

#include "common/file_places.h"

namespace qub {

// A new updater delivered as "update.ex_" (the running updater cannot replace its own file)
// replaces "update" in the program folder and gets its run bits. Returns true when a new
// updater was installed; a failure leaves whatever updater file there is and start-up goes on.
// An installed copy's program folder is its package manager's: nothing is touched there.
bool install_new_updater(const FilePlaces& places);

} // namespace qub
