#pragma once

#include <QString>

namespace qub {

// What the menus, the main window's input, the tray icon, the desktop's media controls and a
// second start ask of the player as a whole. The application answers it.
class PlayerActions {
public:
    virtual ~PlayerActions() = default;
    virtual void shutdown() = 0;             // the one orderly end of the program
    virtual void come_forward() = 0;         // the main window shows and comes to the front
    virtual bool dialog_up() const = 0;      // the options dialog or the message box is up
    virtual int applied_entries() const = 0; // entries of the applied playlist
    // A command word for the mailbox; whether the player has an action for a word.
    virtual void post_word(const QString& word) = 0;
    virtual bool handles_word(const QString& word) const = 0;
};

} // namespace qub
