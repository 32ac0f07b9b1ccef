/*
 * Runs chronyd as a loopback NTP server for tests. The constructor takes a free UDP port, writes a
 * configuration for it into the temporary folder and launches chronyd. It then sends SNTP requests
 * until one is answered; only then is port_ set, which is what running() reports. A failed attempt
 * leaves its reason in error_ and is stopped before another port is tried, with three attempts at
 * most. The destructor stops the process.
 */
#include "tests/support/chrony_server.h"

#include "time/sntp_packet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QUdpSocket>
#include <csignal>
#include <unistd.h>

namespace qub::test {

namespace {

// Binding to port 0 lets the system choose a free port. The probe socket closes on return, so the
// port is left free for chronyd but is not reserved.
quint16 free_udp_port() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// Whether an SNTP request to the port gets an answer within the time given.
bool answers(quint16 port, int within_ms) {
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    socket.writeDatagram(sntp_request({1, 2}), QHostAddress::LocalHost, port);
    return socket.waitForReadyRead(within_ms);
}

} // namespace

ChronyServer::ChronyServer() {
    // Another process may take the free port before chronyd binds it: try a few.
    for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt) {
        if (start_on(free_udp_port()))
            return;
        stop();
    }
}

ChronyServer::~ChronyServer() {
    stop();
}

bool ChronyServer::start_on(quint16 port) {
    const QString chronyd = QStandardPaths::findExecutable(
        QStringLiteral("chronyd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (chronyd.isEmpty()) {
        error_ = "chronyd is not installed (Debian package chrony)";
        return false;
    }
    const QString config_path = folder_.filePath("chrony.conf");
    QFile config(config_path);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = "cannot write " + config_path;
        return false;
    }
    config.write(QStringLiteral("local stratum 10\n"
                                "port %1\n"
                                "bindaddress 127.0.0.1\n"
                                "allow 127.0.0.1\n"
                                "bindcmdaddress /\n"
                                "cmdport 0\n"
                                "pidfile %2\n"
                                "driftfile %3\n")
                     .arg(port)
                     .arg(folder_.filePath("chronyd.pid"), folder_.filePath("chrony.drift"))
                     .toUtf8());
    config.close();
    // As root it keeps root rather than switching to the chrony user, who could not write
    // into our folder; as anyone else it is told not to insist on root.
    QStringList args{"-x", "-d", "-f", config_path};
    args << (geteuid() == 0 ? QStringList{"-u", "root"} : QStringList{"-U"});
    // Merging the channels lets readAll() bring chronyd's terminal output, which -d keeps
    // attached, into the error text.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(chronyd, args);
    if (!process_.waitForStarted(5000)) {
        error_ = "chronyd did not start: " + process_.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Each check waits up to 200 ms for a reply, so about 75 requests fit in the 15 s allowed. If
    // chronyd exits meanwhile, the wait ends at once with its output as the error.
    while (clock.elapsed() < 15000) {
        if (process_.state() != QProcess::Running) {
            error_ = "chronyd ended: " + QString::fromUtf8(process_.readAll());
            return false;
        }
        if (answers(port, 200)) {
            port_ = port;
            return true;
        }
    }
    error_ = "chronyd does not answer on port " + QString::number(port) + ": " +
             QString::fromUtf8(process_.readAll());
    return false;
}

void ChronyServer::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    port_ = 0;
}

} // namespace qub::test
