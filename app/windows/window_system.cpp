/*
 * Picks the Qt platform plugin before Qt starts and reports what is lost under native Wayland.
 * choose_qt_platform() must run before QApplication is built; the other functions read the
 * platform Qt actually started with.
 */
#include "app/windows/window_system.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWidget>
#include <QWindow>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcWindowSystem, "qub.windowsystem")
} // namespace

QByteArray preferred_qt_platform(const QByteArray& qpa_platform, const QByteArray& wayland_display,
                                 const QByteArray& x_display, const QStringList& arguments) {
    const bool chosen = !qpa_platform.isEmpty() ||
                        arguments.contains(QStringLiteral("-platform")) ||
                        arguments.contains(QStringLiteral("--platform"));
    // An empty QT_QPA_PLATFORM, both display variables set and no platform argument give "xcb"; an
    // empty DISPLAY or any user choice gives empty, and Qt decides.
    if (chosen || wayland_display.isEmpty() || x_display.isEmpty())
        return {};
    return QByteArrayLiteral("xcb");
}

void choose_qt_platform(int argc, char** argv) {
    QStringList arguments;
    // Index 0 is the program itself and is skipped.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QByteArray platform = preferred_qt_platform(
        qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"), arguments);
    // An empty result leaves the environment unchanged.
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

bool windows_can_place_themselves() {
    // A prefix test, so every platform name beginning with "wayland" counts.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void log_window_system_limits() {
    // The static flag limits the warning to the first call that finds Wayland.
    static bool logged = false;
    if (logged || windows_can_place_themselves())
        return;
    logged = true;
    qCWarning(lcWindowSystem).noquote()
        << "Wayland without XWayland: the window system places the windows (saved places are "
           "not restored), keeps none on top and does not cut the main window's shape; the "
           "window is dragged by the compositor";
}

bool start_system_move(QWidget* window) {
    if (windows_can_place_themselves())
        return false;
    QWindow* handle = window->windowHandle();
    // A widget without a native window handle yields false, and the caller moves the window
    // itself.
    return handle && handle->startSystemMove();
}

} // namespace qub
