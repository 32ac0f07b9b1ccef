#pragma once

#include "common/dialogs.h"

namespace qub {

class MainWindow;
class MessageBox;
class PlaylistWindow;

// The dialogs the player's logic asks for, over the main window: the program's message box and
// the desktop's dialogs for files and folders. A chooser given in place of the one-file dialog
// answers it instead (tests script it); it must outlive these dialogs.
class DesktopDialogs final : public Dialogs {
public:
    DesktopDialogs(MainWindow& owner, MessageBox& message_box, PlaylistWindow& playlist_window,
                   FileChooser* chooser);

    int message_box(const QString& text, int style, const QString& title) override;
    QString open_file_at(const QString& filter, const QString& title, const QString& start,
                         const QStringList& sidebar) override;
    QStringList open_files(const QString& filter, const QString& title) override;
    // The playlist window takes no input while the folder browser is up.
    QString choose_folder(const QString& prompt) override;

private:
    MainWindow& owner_;
    MessageBox& message_box_;
    PlaylistWindow& playlist_window_;
    FileChooser* chooser_;
};

} // namespace qub
