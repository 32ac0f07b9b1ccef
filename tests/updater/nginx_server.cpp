/*
 * Runs a throw-away nginx for the updater tests. The constructor makes a temporary tree, writes a
 * config whose every path lies inside it, and starts nginx on a free loopback port, trying up to
 * five ports; the destructor stops it. folder() is where files to be served go, error_log() reads
 * nginx's log for failure messages, and kill() ends the process at once. Files ending in .slow are
 * served at 128 KB a second, and when an origin port is given, requests ending in .relay are
 * proxied to it without buffering.
 */
#include "tests/updater/nginx_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <stdexcept>
#include <unistd.h>

namespace upd::test {

namespace {
// Returns 0 when listening fails; the probe closes on return, so the port is only free at that
// moment and nginx may still lose it.
quint16 free_port() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// True once a TCP connection to the port succeeds within 200 ms.
bool answers(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}
} // namespace

NginxServer::NginxServer(quint16 origin_port) : origin_port_(origin_port) {
    // The served folder and the temp folder must exist before nginx reads a config that points
    // into them.
    if (!dir_.isValid() || !QDir(dir_.path()).mkpath(QStringLiteral("root/~pgn.com/soft/updata")) ||
        !QDir(dir_.path()).mkpath(QStringLiteral("temp")))
        throw std::runtime_error("no folder for nginx");
    // A port taken between the probe and nginx's bind is tried again with another one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (start_on_free_port())
            return;
    }
    // The log text goes into the exception so a failed start shows nginx's own reason.
    throw std::runtime_error("nginx did not start: " + error_log().toStdString());
}

NginxServer::~NginxServer() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate(); // SIGTERM to nginx's PID: a fast shutdown
    // After five seconds without exiting, SIGKILL follows, with another wait so the process is
    // reaped.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString NginxServer::folder() const {
    return dir_.filePath(QStringLiteral("root/~pgn.com/soft/updata"));
}

QString NginxServer::error_log() const {
    QFile file(dir_.filePath(QStringLiteral("error.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// SIGKILL without the SIGTERM first; the wait lets the destructor find the process not running and
// return at once.
void NginxServer::kill() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
    process_.waitForFinished(5000);
}

bool NginxServer::start_on_free_port() {
    port_ = free_port();
    const QString d = dir_.path();
    // Empty when no origin port was given, so the %3 slot in the config adds nothing.
    const QString relay = origin_port_ == 0
                              ? QString()
                              : QStringLiteral("    location ~ \\.relay$ {\n"
                                               "      proxy_pass http://127.0.0.1:%1;\n"
                                               "      proxy_buffering off;\n"
                                               "    }\n")
                                    .arg(origin_port_);
    // One process in the foreground (no master, no workers, no user switch), so its PID is
    // the one QProcess knows; every path the server writes lies in the temporary folder.
    const QString config = QStringLiteral("daemon off;\n"
                                          "master_process off;\n"
                                          "pid %1/nginx.pid;\n"
                                          "error_log %1/error.log warn;\n"
                                          "events { worker_connections 64; }\n"
                                          "http {\n"
                                          "  access_log off;\n"
                                          "  default_type application/octet-stream;\n"
                                          "  client_body_temp_path %1/temp/body;\n"
                                          "  proxy_temp_path %1/temp/proxy;\n"
                                          "  fastcgi_temp_path %1/temp/fastcgi;\n"
                                          "  uwsgi_temp_path %1/temp/uwsgi;\n"
                                          "  scgi_temp_path %1/temp/scgi;\n"
                                          "  server {\n"
                                          "    listen 127.0.0.1:%2;\n"
                                          "    root %1/root;\n"
                                          "    location ~ \\.slow$ { limit_rate 128k; }\n"
                                          "%3"
                                          "  }\n"
                                          "}\n")
                               .arg(d)
                               .arg(port_)
                               .arg(relay);
    // Rewritten on every attempt with the new port; Truncate drops the previous attempt's text.
    QFile file(dir_.filePath(QStringLiteral("nginx.conf")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(config.toUtf8()) < 0)
        return false;
    file.close();
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -p makes the temporary folder the prefix and -e sends errors logged before the config is
    // read to the same error.log.
    process_.start(QStringLiteral("/usr/sbin/nginx"),
                   {QStringLiteral("-p"), d, QStringLiteral("-e"), d + QStringLiteral("/error.log"),
                    QStringLiteral("-c"), file.fileName()});
    if (!process_.waitForStarted(5000))
        return false;
    QElapsedTimer clock;
    clock.start();
    // Polls every 20 ms for up to ten seconds; if nginx exits first, as when its bind fails, false
    // sends the constructor on to another port.
    while (clock.elapsed() < 10000) {
        if (process_.state() != QProcess::Running)
            return false;
        if (answers(port_))
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace upd::test
