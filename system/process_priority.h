#pragma once

namespace qub {

// Puts the player's process back to normal priority (nice 0). Returns false when the system
// refuses: lowering a raised nice value needs CAP_SYS_NICE.
bool set_normal_priority();

} // namespace qub
