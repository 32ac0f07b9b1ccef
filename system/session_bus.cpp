/*
 * Decides whether a session bus is there and, when none is, sets an address so that every bus
 * connection of this process and its children fails at once.
 */
#include "system/session_bus.h"

#include <QFileInfo>

namespace qub {

bool session_bus_offered(const QString& address, const QString& runtime_folder) {
    if (!address.isEmpty())
        return true;
    return !runtime_folder.isEmpty() && QFileInfo::exists(runtime_folder + QStringLiteral("/bus"));
}

void forgo_session_bus_autolaunch() {
    if (!session_bus_offered(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
                             qEnvironmentVariable("XDG_RUNTIME_DIR")))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace qub
