#pragma once

#include <QByteArray>
#include <QStringList>

class QWidget;

namespace qub {

// The Qt platform the player asks for before Qt starts: "xcb" when a Wayland session also
// offers X (XWayland) and the user chose none, so that window places, topmost and the shaped
// window keep working; empty to leave the choice to Qt. The user's choice is QT_QPA_PLATFORM
// or a "-platform" argument.
QByteArray preferred_qt_platform(const QByteArray& qpa_platform, const QByteArray& wayland_display,
                                 const QByteArray& x_display, const QStringList& arguments);

// Applies preferred_qt_platform() to this process's environment; call before QApplication.
void choose_qt_platform(int argc, char** argv);

// Whether the window system lets the program place its own windows (not so on Wayland).
bool windows_can_place_themselves();

// Under Wayland, once per run: logs what the window system does not allow (places, topmost,
// shape).
void log_window_system_limits();

// A left press that starts a drag of window: under Wayland the compositor moves it
// (startSystemMove) and true is returned; elsewhere false, and the caller moves it itself.
bool start_system_move(QWidget* window);

} // namespace qub
