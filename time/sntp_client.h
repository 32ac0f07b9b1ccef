#pragma once

#include "common/time_source.h"
#include "time/sntp_packet.h"
#include "time/system_clock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QHostAddress;
class QUdpSocket;

namespace qub {

// Asks a time server for the time with one SNTP request and reports the server's time, how
// far our clock is behind it and the round trip, all in microseconds. Works on the event loop:
// the socket's datagrams, the host lookup and the 5000 ms time-out (a timer of the time
// source) all arrive as events. One request at a time. Setting the clock is the caller's.
//
// A reply counts only when it comes from the address and port that were asked and answers the
// request (see answers_request); anything else is dropped as if it never came.
class SntpClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 5000;
    static constexpr int kDefaultPort = 123;

    // last_error() codes.
    enum Code {
        kOk = 0,
        kRequestOpen = 1, // start while a request was open
        kClockReadFailed = 2,
        kSendFailed = 3, // includes a server name that does not resolve
        kSocketError = 4,
        kNoReply = 5,         // time-out, close or tear-down
        kNotSynchronised = 6, // the reply carried leap indicator 3
    };

    // The clock is read for the request and arrival times.
    SntpClient(TimeSource& time, SystemClock& clock, QObject* parent = nullptr);
    // Ends an open request as failed (failed, code 5).
    ~SntpClient() override;

    // The server's name and port keep their old value when written while a request is open.
    QString server() const { return server_name_; }
    void set_server(const QString& name);
    int port() const { return server_port_; }
    void set_port(int port);

    int last_error() const { return last_error_; }
    // From the last reply: the reference identifier as text and the stratum.
    QString reference_id() const { return reference_id_; }
    int stratum() const { return stratum_; }

    SystemClock& clock() const { return *clock_; }
    // Another clock from the next request on (ignored while a request is open).
    void use_clock(SystemClock& clock);

    // Whether a request is open: its server name being looked up or its reply awaited.
    bool is_open() const { return state_ != State::Idle; }

    // Sends one request; false (with code 1, 2 or 3, no event) when it could not.
    bool start();
    // Ends an open request as failed (code 5, failed); nothing when none is waiting.
    void close();

Q_SIGNALS:
    // Microseconds: the server's transmit time since 1970 UTC, our clock's offset from the
    // server's (positive: ours is behind) and the round trip.
    void answered(qint64 server_time_us, qint64 offset_us, qint64 delay_us);
    void failed();

private:
    enum class State { Idle, LookingUp, Waiting };

    int send_to(const QHostAddress& address);
    void host_found(int lookup_id, const QList<QHostAddress>& addresses);
    void read_datagrams();
    void reply_arrived(const SntpReply& reply, qint64 t4);
    void end_request(int code);
    void stop_waiting();

    SystemClock* clock_;
    std::unique_ptr<Timer> timeout_;
    std::unique_ptr<QUdpSocket> socket_;
    State state_ = State::Idle;
    int lookup_id_ = -1;
    QString server_name_;
    int server_port_ = kDefaultPort;
    int last_error_ = kOk;
    QString reference_id_;
    int stratum_ = 0;
    std::unique_ptr<QHostAddress> server_address_; // where the request went
    NtpTimestamp request_stamp_;                   // T1 as sent
    qint64 request_time_ = 0;                      // T1
};

} // namespace qub
