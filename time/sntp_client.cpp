/*
 * Runs one SNTP exchange at a time as a small state machine. start sends at once to a literal
 * address, or first looks the name up (LookingUp); send_to binds the socket and sends (Waiting);
 * read_datagrams takes the first reply that fits. Every end goes through reply_arrived, which
 * emits answered (or failed for leap indicator 3), or through end_request, which emits failed.
 * Both close the socket and stop the single time-out, which spans lookup and wait alike, and both
 * set last_error_ before the signal, so a slot can read it.
 */
#include "time/sntp_client.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QPointer>
#include <QUdpSocket>
#include <algorithm>
#include <cmath>

namespace qub {

SntpClient::SntpClient(TimeSource& time, SystemClock& clock, QObject* parent)
    : QObject(parent), clock_(&clock), timeout_(time.make_timer()),
      socket_(std::make_unique<QUdpSocket>()), server_address_(std::make_unique<QHostAddress>()) {
    // The time-out ends a lookup or a wait with code 5; end_request ignores it when idle.
    timeout_->set_callback([this] { end_request(kNoReply); });
    connect(socket_.get(), &QUdpSocket::readyRead, this, &SntpClient::read_datagrams);
    connect(socket_.get(), &QUdpSocket::errorOccurred, this, [this] {
        // A socket error ends a request only while its reply is awaited; in any other state it is
        // ignored.
        if (state_ == State::Waiting)
            end_request(kSocketError);
    });
}

SntpClient::~SntpClient() {
    close();
}

void SntpClient::set_server(const QString& name) {
    if (!is_open())
        server_name_ = name;
}

void SntpClient::set_port(int port) {
    if (!is_open())
        server_port_ = port;
}

void SntpClient::use_clock(SystemClock& clock) {
    if (!is_open())
        clock_ = &clock;
}

bool SntpClient::start() {
    // Set to 1 first, so refusing an open request leaves that code; every other return overwrites
    // it.
    last_error_ = kRequestOpen;
    if (is_open())
        return false;
    // Cleared for each request, so a failed request shows no stratum or reference from an earlier
    // reply.
    reference_id_.clear();
    stratum_ = 0;
    // Text that parses as an IP address is sent to at once, with no lookup; any other text is
    // taken as a host name.
    const QHostAddress literal(server_name_);
    if (!literal.isNull()) {
        const int code = send_to(literal);
        if (code != kOk) {
            last_error_ = code;
            return false;
        }
    } else {
        // A name is looked up on the event loop; the time-out covers the lookup as well.
        state_ = State::LookingUp;
        // lookup_id_ lets host_found drop the result of a lookup that was aborted or replaced.
        lookup_id_ = QHostInfo::lookupHost(server_name_, this, [this](const QHostInfo& info) {
            host_found(info.lookupId(), info.addresses());
        });
    }
    // Armed only once the request is under way; a failed literal send has already returned, with
    // the socket closed and no timer running.
    timeout_->start_once(kTimeoutMs);
    last_error_ = kOk;
    return true;
}

void SntpClient::host_found(int lookup_id, const QList<QHostAddress>& addresses) {
    // A result that comes after the request ended, or that belongs to an earlier lookup, is
    // ignored.
    if (state_ != State::LookingUp || lookup_id != lookup_id_)
        return;
    lookup_id_ = -1;
    if (addresses.isEmpty()) {
        end_request(kSendFailed);
        return;
    }
    // An IPv4 address first: a host may publish an IPv6 address that this network cannot reach.
    const auto v4 = std::find_if(addresses.begin(), addresses.end(), [](const QHostAddress& a) {
        return a.protocol() == QAbstractSocket::IPv4Protocol;
    });
    // With no IPv4 address, the first address of any protocol is used.
    const int code = send_to(v4 != addresses.end() ? *v4 : addresses.first());
    if (code != kOk)
        end_request(code);
}

// Binds, reads the request time and sends the request carrying it. Returns 0 once waiting for
// the reply, or the code of the failure (2 or 3) with the socket closed.
int SntpClient::send_to(const QHostAddress& address) {
    // Port 0 lets the system pick the local port, and the bound protocol follows the server's
    // address.
    socket_->bind(address.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6
                                                                      : QHostAddress::AnyIPv4,
                  0);
    // T1 is read just before sending. request_stamp_ keeps the exact timestamp sent, because the
    // reply must echo it bit for bit; request_time_ keeps the microseconds used for the offset.
    const std::optional<qint64> t1 = clock_->utc_us();
    if (!t1) {
        socket_->close();
        return kClockReadFailed;
    }
    request_time_ = *t1;
    request_stamp_ = ntp_from_unix_us(*t1);
    // A port outside 1 to 65535 fails as a send does, and so does a short write.
    const bool port_ok = server_port_ > 0 && server_port_ <= 65535;
    if (!port_ok || socket_->writeDatagram(sntp_request(request_stamp_), address,
                                           static_cast<quint16>(server_port_)) != kSntpPacketSize) {
        socket_->close();
        return kSendFailed;
    }
    *server_address_ = address;
    state_ = State::Waiting;
    return kOk;
}

void SntpClient::read_datagrams() {
    // The state check ends the loop once a reply is taken, because reply_arrived closes the socket
    // and any later datagrams go with it.
    while (state_ == State::Waiting && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        // A datagram from another address or port is skipped; an IPv4-mapped IPv6 sender compares
        // equal to its IPv4 address.
        if (!datagram.senderAddress().isEqual(*server_address_,
                                              QHostAddress::ConvertV4MappedToIPv4) ||
            datagram.senderPort() != server_port_)
            continue;
        const std::optional<SntpReply> reply = read_sntp_reply(datagram.data());
        // A datagram that is too short, has the wrong mode or stratum 0, or has a mismatched
        // originate is skipped, and the wait goes on until the time-out.
        if (!reply || !answers_request(*reply, request_stamp_))
            continue;
        // T4 is read when the matching reply is taken, so any delay in the event loop adds to the
        // measured round trip.
        const std::optional<qint64> t4 = clock_->utc_us();
        if (!t4) {
            end_request(kClockReadFailed);
            return;
        }
        reply_arrived(*reply, *t4);
    }
}

void SntpClient::reply_arrived(const SntpReply& reply, qint64 t4) {
    stop_waiting();
    state_ = State::Idle;
    // The times of such a reply are not used, and stratum and reference stay cleared.
    if (reply.leap_indicator() == 3) {
        last_error_ = kNotSynchronised;
        Q_EMIT failed();
        return;
    }
    const qint64 t3 = ntp_to_unix_us(reply.transmit);
    const qint64 t2 = ntp_to_unix_us(reply.receive);
    stratum_ = reply.stratum;
    reference_id_ = reference_id_text(reply.stratum, reply.reference_id);
    // Example: T1 = 0, T2 = 1100, T3 = 1200, T4 = 300 give offset 1000 (our clock 1 ms behind) and
    // delay 200.
    const ClockOffset measured = clock_offset(request_time_, t2, t3, t4);
    last_error_ = kOk;
    Q_EMIT answered(t3, measured.offset, measured.delay);
}

void SntpClient::close() {
    end_request(kNoReply);
}

// Ends a request that is still waiting for its reply (or its lookup) as failed.
void SntpClient::end_request(int code) {
    // Only an open request is ended, so close, the destructor and a late time-out emit failed at
    // most once for each request.
    if (state_ != State::LookingUp && state_ != State::Waiting)
        return;
    // A lookup that is still running is aborted; if its result comes anyway, host_found drops it,
    // because lookup_id_ is now -1 and the state is Idle.
    if (lookup_id_ >= 0)
        QHostInfo::abortHostLookup(lookup_id_);
    lookup_id_ = -1;
    stop_waiting();
    state_ = State::Idle;
    last_error_ = code;
    Q_EMIT failed();
}

void SntpClient::stop_waiting() {
    socket_->close();
    timeout_->stop();
}

} // namespace qub
