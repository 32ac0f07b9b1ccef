#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace upd::test {

// A real nginx on 127.0.0.1 and a free port, with its own configuration, prefix and pid file
// in a temporary folder. It serves folder() at /~pgn.com/soft/updata/; files whose names end
// in ".slow" go out at 128 KB/s, so a test can catch a transfer in the middle. Given an origin
// port, it passes requests for names ending in ".relay" to 127.0.0.1 at that port and relays
// the answers as they come, so a test can give any answer through nginx. Stopped by its PID
// when the object ends.
class NginxServer {
public:
    explicit NginxServer(quint16 origin_port = 0);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    bool running() const { return process_.state() == QProcess::Running; }
    quint16 port() const { return port_; }
    QString folder() const;
    QString error_log() const;
    // Ends the server at once (SIGKILL to its PID): its connections break off.
    void kill();

private:
    bool start_on_free_port();

    QTemporaryDir dir_;
    QProcess process_;
    quint16 origin_port_;
    quint16 port_ = 0;
};

} // namespace upd::test
