#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace qub {

// The dialogs of the playlist window, behind an interface so tests answer them without a human.
// Filters are written "caption|pattern;pattern". Every call is modal over `owner`.
class PlaylistDialogs {
public:
    virtual ~PlaylistDialogs() = default;

    // An open dialog: the chosen files' full paths, several only when `several` is set; empty
    // when the user cancels.
    virtual QStringList choose_files(QWidget* owner, const QString& title, const QString& filter,
                                     bool several) = 0;
    // The folder browser with a prompt: the chosen folder, or "" when the user cancels.
    virtual QString choose_folder(QWidget* owner, const QString& prompt) = 0;
    // A save dialog that does not ask about existing files itself: the chosen path, or "".
    virtual QString choose_save_path(QWidget* owner, const QString& title,
                                     const QString& filter) = 0;
    // A question box with Yes and No; true for Yes. Lines of `text` end with CR LF.
    virtual bool ask_yes_no(QWidget* owner, const QString& title, const QString& text) = 0;
    // A warning box (exclamation icon, OK).
    virtual void warn(QWidget* owner, const QString& title, const QString& text) = 0;
};

// The platform's standard file dialogs, folder browser and message boxes.
std::unique_ptr<PlaylistDialogs> standard_playlist_dialogs();

} // namespace qub
