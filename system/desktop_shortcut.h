#pragma once

#include <QString>

namespace qub {

// The launcher of the player on the user's desktop: a freedesktop application entry named
// after the executable, with the description "QUB DovazIzadur（製作：Pelagon）", the program's
// icon, the program folder as its working folder, and marked trusted as desktops ask
// (executable, and the desktop's trust mark where a session bus carries it).

// The user's desktop folder as `xdg-user-dir DESKTOP` names it, whether it exists yet or not;
// "" when the tool gives no answer.
QString desktop_folder();

// desktop + "/" + executable name + ".desktop".
QString shortcut_path(const QString& desktop, const QString& executable);

enum class ShortcutOutcome { Made, NoDesktopFolder, FolderNotMade, NotWritten };

// Writes (or rewrites) the launcher for program folder + separator + executable, making the
// desktop folder first when it is not there yet.
ShortcutOutcome create_desktop_shortcut(const QString& desktop, const QString& program_folder,
                                        const QString& executable);
void delete_desktop_shortcut(const QString& desktop, const QString& executable);

// What the user is told when the launcher could not be made ("" for Made).
QString shortcut_failure_text(ShortcutOutcome outcome, const QString& desktop);

} // namespace qub
