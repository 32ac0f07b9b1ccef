#include "app/windows/tray_icon.h"

#include <QWidget>

namespace qub {

TrayIcon::TrayIcon(const QWidget& main_window) : main_window_(main_window) {
    icon_.setToolTip(QStringLiteral("Q,U,B, DovazIzadur"));
    keeper_.setInterval(500);
    connect(&keeper_, &QTimer::timeout, this, [this] {
        if (kept_ && !icon_.isVisible())
            refresh();
    });
}

void TrayIcon::keep() {
    refresh();
    kept_ = true;
    keeper_.start();
}

void TrayIcon::refresh() {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    icon_.setIcon(main_window_.windowIcon());
    icon_.show();
}

void TrayIcon::remove() {
    kept_ = false;
    keeper_.stop();
    icon_.hide();
}

} // namespace qub
