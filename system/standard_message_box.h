#pragma once

#include <QString>

class QWidget;

namespace qub {

// The desktop's standard message box with one OK button and the icon of the style number (16
// critical, 32 question, 48 exclamation, 64 information). Returns 1 (OK).
int standard_message_box(QWidget* parent, const QString& text, int style, const QString& title);

} // namespace qub
