#pragma once

namespace qub {

// The nice value that stands for each priority class of the priority menu (high 128,
// normal 32, idle 64): -10, 0 and 19.
int nice_for_class(int priority_class);

// Gives the player's process, all its threads, the nice value of a priority class. Returns false when the system
// refuses: raising priority, and coming back from a lowered one, need CAP_SYS_NICE (or a
// matching RLIMIT_NICE).
bool set_priority_class(int priority_class);

// Puts the player's process back to normal priority (nice 0). Returns false when the system
// refuses.
bool set_normal_priority();

} // namespace qub
