/*
 * Wraps a QSystemTrayIcon that takes its icon from the main window and builds its tooltip from the
 * player's name and the track. Between keep() and remove(), a 500 ms timer shows the icon again
 * whenever it has become invisible.
 */
#include "app/windows/tray_icon.h"

#include <QWidget>

namespace qub {

namespace {
constexpr char16_t kPlayerName[] = u"Q,U,B, DovazIzadur";
} // namespace

TrayIcon::TrayIcon(const QWidget& main_window) : main_window_(main_window) {
    icon_.setToolTip(QString::fromUtf16(kPlayerName));
    keeper_.setInterval(500);
    connect(&keeper_, &QTimer::timeout, this, [this] {
        // After remove(), kept_ is false and the timer stopped, so nothing brings the icon back.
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
    // Without a notification area this returns at once, so the timer keeps retrying on every tick.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    icon_.setIcon(main_window_.windowIcon());
    icon_.show();
}

void TrayIcon::show_track(const QString& title, const QString& artist) {
    QString tip = QString::fromUtf16(kPlayerName);
    if (!title.isEmpty())
        tip += u'\n' + title;
    // The artist line appears only under a title: an empty title with an artist gives the name
    // alone.
    if (!title.isEmpty() && !artist.isEmpty())
        tip += u'\n' + artist;
    icon_.setToolTip(tip);
}

void TrayIcon::remove() {
    kept_ = false;
    keeper_.stop();
    icon_.hide();
}

} // namespace qub
