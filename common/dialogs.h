#pragma once

#include <QString>
#include <QStringList>

namespace qub {

// The dialogs the player's logic asks for. The application shows the real ones; tests answer
// from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // One existing file, from a filter ("name|*.ext"), a title, a starting file name and folders
    // offered beside the dialog's own places; "" when cancelled.
    virtual QString open_file(const QString& filter, const QString& title,
                              const QString& start = {}, const QStringList& sidebar = {}) = 0;
    // Several existing files, in the dialog's order; none when cancelled.
    virtual QStringList open_files(const QString& filter, const QString& title) = 0;
    // A folder, asked for with a prompt; "" when cancelled.
    virtual QString choose_folder(const QString& prompt) = 0;
    // Text with a style (button set plus icon number) and a title; the button value.
    virtual int message_box(const QString& text, int style, const QString& title) = 0;
};

} // namespace qub
