#pragma once

#include <QString>

namespace qub {

// The launcher of the player on the user's desktop: a freedesktop application entry named
// after the executable, with the description "QUB DovazIzadur（製作：Pelagon）", the program
// folder as its working folder, and marked trusted as desktops ask (executable, and the
// desktop's trust mark where a session bus carries it).

// The user's desktop folder as `xdg-user-dir DESKTOP` names it; "" when it names no folder.
QString desktop_folder();

// desktop + "/" + executable name + ".desktop".
QString shortcut_path(const QString& desktop, const QString& executable);

// Writes (or rewrites) the launcher for program folder + separator + executable. False when it
// cannot be written.
bool create_desktop_shortcut(const QString& desktop, const QString& program_folder,
                             const QString& executable);
void delete_desktop_shortcut(const QString& desktop, const QString& executable);

} // namespace qub
