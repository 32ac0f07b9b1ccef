/*
 * Opens the platform's folder dialog with directories only, starting from its default folder.
 */
#include "playlist/folder_browser.h"

#include <QFileDialog>

namespace qub {

QString choose_folder(QWidget* owner, const QString& prompt) {
    return QFileDialog::getExistingDirectory(owner, prompt, QString(), QFileDialog::ShowDirsOnly);
}

} // namespace qub
