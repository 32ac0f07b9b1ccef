#pragma once

#include "common/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace qub {

// The desktop's standard message box over parent, with one OK button and the icon of the style
// number (16 critical, 32 question, 48 exclamation, 64 information). Answers 1 (OK).
class StandardMessageBoxes final : public MessageBoxes {
public:
    explicit StandardMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    int message_box(const QString& text, int style, const QString& title) override;

private:
    QPointer<QWidget> parent_;
};

} // namespace qub
