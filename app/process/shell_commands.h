#pragma once

#include "common/dialogs.h"
#include "common/file_places.h"

#include <QString>
#include <functional>

namespace qub {

class Dispatcher;
class PlayerActions;

// The program's version as the skin version check compares it: major × 100 + minor.
inline constexpr int kVersionNumber = 200;

// The text of the player version box ("Ver2.00" and a closing line).
QString version_message();

// Command word "4": the version box with the information icon. Never fails.
bool show_player_version(MessageBoxes& boxes);

// Before the updater starts: the process priority back to normal, pending events run once and a
// wait of 1 ms.
void prepare_for_updater();

// Menu item "ネットワーク更新": an installed copy says that its package manager updates it;
// without an updater in the program folder it says so; otherwise it asks whether the player may
// close, and when the user agrees it runs prepare (priority back to normal, pending events, a
// short wait) and posts "256".
void ask_network_update(const FilePlaces& places, MessageBoxes& boxes,
                        const std::function<void()>& prepare,
                        const std::function<void(const QString& word)>& post);

// Command word "256": starts the updater (program folder + path separator + "update") when it
// exists, then closes the player through its shutdown. Never fails.
bool start_network_update(const FilePlaces& places,
                          const std::function<void(const QString& program)>& start_program,
                          const std::function<void()>& shutdown);

// Registers "4" (the version box) and "256" (the updater started detached, then the player's
// orderly end).
void register_shell_commands(Dispatcher& dispatcher, const FilePlaces& places, MessageBoxes& boxes,
                             PlayerActions& player);

} // namespace qub
