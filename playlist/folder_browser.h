#pragma once

#include <QString>

class QWidget;

namespace qub {

// The folder browser: shows file-system folders only, with the prompt as its caption, modal
// over `owner`. Returns the chosen folder's full path, or "" when the user cancels.
QString choose_folder(QWidget* owner, const QString& prompt);

} // namespace qub
