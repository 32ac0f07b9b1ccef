#include "system/session_bus.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A bus is there when its address is given or the runtime folder holds its socket; otherwise
// the player must not ask for one, which would start a bus of the library's own.
TEST(SessionBus, OfferedByAnAddressOrTheRuntimeFoldersSocketOnly) {
    QTemporaryDir with_socket;
    QTemporaryDir without_socket;
    ASSERT_TRUE(with_socket.isValid() && without_socket.isValid());
    QFile bus(with_socket.filePath(QStringLiteral("bus"))); // stands in for the socket
    ASSERT_TRUE(bus.open(QIODevice::WriteOnly));
    bus.close();

    const QString address = QStringLiteral("unix:path=/run/user/1000/bus");
    EXPECT_TRUE(qub::session_bus_offered(address, QString()));
    EXPECT_TRUE(qub::session_bus_offered(address, without_socket.path()));
    EXPECT_TRUE(qub::session_bus_offered(QString(), with_socket.path()));
    EXPECT_FALSE(qub::session_bus_offered(QString(), without_socket.path()));
    EXPECT_FALSE(qub::session_bus_offered(QString(), QString()));

    // Without a bus the process gets an address that fails at once; with one, nothing changes.
    const QByteArray saved_address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray saved_runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", with_socket.path().toLocal8Bit());
    qub::forgo_session_bus_autolaunch();
    EXPECT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
    qputenv("XDG_RUNTIME_DIR", without_socket.path().toLocal8Bit());
    qub::forgo_session_bus_autolaunch();
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
    qub::forgo_session_bus_autolaunch();
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), address.toLocal8Bit());
    for (const auto& [name, value] : {std::pair{"DBUS_SESSION_BUS_ADDRESS", saved_address},
                                      std::pair{"XDG_RUNTIME_DIR", saved_runtime}}) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

} // namespace
