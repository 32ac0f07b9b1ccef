/*
 * Shows a modal Qt message box with one OK button, taking its icon from the style number's icon
 * bits.
 */
#include "system/standard_message_box.h"

#include <QMessageBox>

namespace qub {

namespace {
QMessageBox::Icon icon_of(int style) {
    // Only the icon bits count: 0x31 masks to 48, a warning; any other value gives no icon.
    switch (style & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}
} // namespace

int StandardMessageBoxes::message_box(const QString& text, int style, const QString& title) {
    QMessageBox box(icon_of(style), title, text, QMessageBox::Ok, parent_);
    box.exec();
    return 1;
}

} // namespace qub
