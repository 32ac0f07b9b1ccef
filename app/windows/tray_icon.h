#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

class QWidget;

namespace qub {

// The notification-area icon: the main window's icon (the skin's "#icon=") from the start-up on,
// with the player's name and the loaded track's title and artist as its tooltip. It comes back
// within half a second when the notification area is rebuilt (a panel restarted), until the player
// removes it at its end. Where the desktop has no notification area it never shows.
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(const QWidget& main_window);

    QSystemTrayIcon& icon() { return icon_; }
    // Start-up: the icon shows and is kept from now on.
    void keep();
    // Shows the main window's current icon.
    void refresh();
    void remove();
    // The tooltip's lines after the player's name; an empty title leaves only the name.
    void show_track(const QString& title, const QString& artist);

private:
    const QWidget& main_window_;
    QSystemTrayIcon icon_;
    QTimer keeper_;
    bool kept_ = false;
};

} // namespace qub
