/*
 * Implements the player's Dialogs over the main window. Message boxes go to the program's
 * MessageBox, and file and folder choices go to Qt's file dialogs or the folder browser. A
 * chooser, when one is given, replaces only the one-file dialog.
 */
#include "app/windows/desktop_dialogs.h"

#include "app/windows/main_window.h"
#include "app/windows/message_box.h"
#include "playlist/folder_browser.h"
#include "playlist/media_files.h"
#include "playlist/playlist_window.h"

#include <QFileDialog>
#include <QUrl>

namespace qub {

DesktopDialogs::DesktopDialogs(MainWindow& owner, MessageBox& message_box,
                               PlaylistWindow& playlist_window, FileChooser* chooser)
    : owner_(owner), message_box_(message_box), playlist_window_(playlist_window),
      chooser_(chooser) {}

int DesktopDialogs::message_box(const QString& text, int style, const QString& title) {
    return message_box_.ask(text, style, title);
}

QStringList DesktopDialogs::open_files(const QString& filter, const QString& title) {
    return QFileDialog::getOpenFileNames(&owner_, title, {}, dialog_filter(filter));
}

QString DesktopDialogs::choose_folder(const QString& prompt) {
    // The playlist window is disabled before the browser opens and enabled again after it returns,
    // whatever it returns.
    playlist_window_.setEnabled(false);
    const QString folder = qub::choose_folder(&owner_, prompt);
    playlist_window_.setEnabled(true);
    return folder;
}

QString DesktopDialogs::open_file_at(const QString& filter, const QString& title,
                                     const QString& start, const QStringList& sidebar) {
    if (chooser_)
        return chooser_->open_file_at(filter, title, start, sidebar);
    QFileDialog dialog(&owner_, title, start, dialog_filter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The given folders are added after the dialog's own sidebar places rather than replacing
    // them.
    QList<QUrl> places = dialog.sidebarUrls();
    for (const QString& folder : sidebar)
        places.append(QUrl::fromLocalFile(folder));
    dialog.setSidebarUrls(places);
    // Cancelling, or accepting with nothing selected, returns an empty string; otherwise the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace qub
