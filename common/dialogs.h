#pragma once

#include <QString>
#include <QStringList>

namespace qub {

// The dialogs the player's command words ask for. The application shows the real ones over
// its main window; tests answer from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Existing files from a filter ("name|*.ext") and a title, in the dialog's order; none when
    // cancelled.
    virtual QStringList open_files(const QString& filter, const QString& title) = 0;
    // A folder, asked for with a prompt; "" when cancelled.
    virtual QString choose_folder(const QString& prompt) = 0;
};

} // namespace qub
