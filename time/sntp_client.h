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

// Asks a time server for the time with one SNTP request and either reports the server time,
// offset and delay (answered) or sets the computer clock to the server's transmit time
// (clock_set). Works on the event loop: the socket's datagrams, the host lookup and the
// 5000 ms time-out (a timer of the time source) all arrive as events. One request at a time.
//
// A reply counts only when it comes from the address and port that were asked and answers the
// request (see answers_request); anything else is dropped as if it never came.
class SntpClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 5000;
    static constexpr int kDefaultPort = 123;

    // LastError codes.
    enum Code {
        kOk = 0,
        kRequestOpen = 1, // start while a request was open
        kClockReadFailed = 2,
        kSendFailed = 3, // includes a server name that does not resolve
        kSocketError = 4,
        kNoReply = 5,         // time-out, close or tear-down
        kNotSynchronised = 6, // the reply carried leap indicator 3
        kClockSetFailed = 7,
    };

    // The clock is read for the request and arrival times and set by Synchronizing replies.
    SntpClient(TimeSource& time, SystemClock& clock, QObject* parent = nullptr);
    // Ends an open request as failed (failed, code 5).
    ~SntpClient() override;

    // Server name, port and Synchronizing keep their old value when written while a request is
    // open.
    QString server() const { return server_name_; }
    void set_server(const QString& name);
    int port() const { return server_port_; }
    void set_port(int port);
    bool sets_clock() const { return synchronizing_; }
    void set_sets_clock(bool on);

    int last_error() const { return last_error_; }
    // From the last reply: the reference identifier as text and the stratum.
    QString reference_id() const { return reference_id_; }
    int stratum() const { return stratum_; }

    // The computer's UTC clock as a date with milliseconds; 0 and code 2 when it cannot be read.
    double local_utc();
    // Sets the computer's UTC clock to the date's nearest whole second. The outcome (code 0 or
    // 7) is in LastError once the clock has answered, which may be after returning.
    void set_local_utc(double date);

    SystemClock& clock() const { return *clock_; }
    // Another clock from the next request on (ignored while a request is open).
    void use_clock(SystemClock& clock);

    // Whether a request is open: its server name being looked up, its reply awaited, or the
    // clock being set from its reply.
    bool is_open() const { return state_ != State::Idle; }

    // Sends one request; false (with code 1, 2 or 3, no event) when it could not.
    bool start();
    // Ends an open request as failed (code 5, failed); nothing when none is waiting.
    void close();

Q_SIGNALS:
    // Dates: server time is the reply's transmit time; offset and delay are fractions of a day.
    void answered(double server_time, double offset, double delay);
    void clock_set(double offset, double delay);
    void failed();

private:
    enum class State { Idle, LookingUp, Waiting, SettingClock };

    std::optional<double> read_clock();
    int send_to(const QHostAddress& address);
    void host_found(int lookup_id, const QList<QHostAddress>& addresses);
    void read_datagrams();
    void reply_arrived(const SntpReply& reply, double t4);
    void set_clock(double date, std::function<void(bool ok)> done);
    void end_request(int code);
    void stop_waiting();

    SystemClock* clock_;
    std::unique_ptr<Timer> timeout_;
    std::unique_ptr<QUdpSocket> socket_;
    State state_ = State::Idle;
    int lookup_id_ = -1;
    QString server_name_;
    int server_port_ = kDefaultPort;
    bool synchronizing_ = false;
    int last_error_ = kOk;
    QString reference_id_;
    int stratum_ = 0;
    std::unique_ptr<QHostAddress> server_address_; // where the request went
    NtpTimestamp request_stamp_;                   // T1 as sent
    double request_time_ = 0;                      // T1
};

} // namespace qub
