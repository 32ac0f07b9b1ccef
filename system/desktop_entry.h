#pragma once

#include <QString>
#include <QStringList>

namespace qub {

// A freedesktop application entry of the player, as written for file associations and for the
// desktop launcher.
struct DesktopEntry {
    QString name;
    QString comment;
    QString program;          // the executable's full path
    bool takes_files = false; // "%F" after the program
    QString working_folder;   // "" for none
    QString icon;             // a theme icon name or a full path; "" for none
    bool in_menus = true;     // false: opens files, but is not listed among the applications
    QStringList mime_types;
};

// The entry's text. The program is quoted where it must be and escaped so that any path
// survives; every value is escaped as the format asks.
QByteArray desktop_entry_text(const DesktopEntry& entry);

// The program's icon in the program folder (the application icon at 256 pixels), which the
// entries the player writes show.
inline constexpr auto kProgramIconFile = u"QUBmp.png";

} // namespace qub
