#include "app/form1.h"

#include <QCloseEvent>

namespace qub {

Form1::Form1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("QUBmp"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

void Form1::closeEvent(QCloseEvent* event) {
    // Closing runs the player's shutdown, which ends the program; the window itself stays
    // until then.
    event->ignore();
    Q_EMIT close_requested();
}

} // namespace qub
