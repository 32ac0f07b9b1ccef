#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace qub::test {

// A real NTP server on 127.0.0.1: Debian's chronyd on a free port, serving its own clock as
// stratum 10 with no upstream servers. -x keeps it away from the computer's clock; its
// configuration, pid and drift files live in a temporary folder. Stopped by its PID.
class ChronyServer {
public:
    ChronyServer();
    ~ChronyServer();
    ChronyServer(const ChronyServer&) = delete;
    ChronyServer& operator=(const ChronyServer&) = delete;

    // Whether it answers requests; otherwise error() says why.
    bool running() const { return port_ != 0; }
    quint16 port() const { return port_; }
    const QString& error() const { return error_; }

private:
    bool start_on(quint16 port);
    void stop();

    QTemporaryDir folder_;
    QProcess process_;
    quint16 port_ = 0;
    QString error_;
};

} // namespace qub::test
