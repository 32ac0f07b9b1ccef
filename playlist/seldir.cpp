/*
 * Asks the user for a folder; an empty string means cancelled.
 */
#include "playlist/seldir.h"

#include <QFileDialog>

namespace qub {

QString SELDIR(QWidget* owner, const QString& prompt) {
    return QFileDialog::getExistingDirectory(owner, prompt, QString(), QFileDialog::ShowDirsOnly);
}

} // namespace qub
