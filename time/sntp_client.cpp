#include "time/sntp_client.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QPointer>
#include <QUdpSocket>
#include <algorithm>
#include <cmath>

namespace qub {

namespace {
// The dates the clock can be set to: 1970-01-01 to 9999-12-31.
constexpr double kFirstSettableDate = 25569.0;
constexpr double kLastSettableDate = 2958466.0;
} // namespace

SntpClient::SntpClient(TimeSource& time, SystemClock& clock, QObject* parent)
    : QObject(parent), clock_(&clock), timeout_(time.make_timer()),
      socket_(std::make_unique<QUdpSocket>()), server_address_(std::make_unique<QHostAddress>()) {
    timeout_->set_callback([this] { end_request(kNoReply); });
    connect(socket_.get(), &QUdpSocket::readyRead, this, &SntpClient::read_datagrams);
    connect(socket_.get(), &QUdpSocket::errorOccurred, this, [this] {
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

void SntpClient::set_sets_clock(bool on) {
    if (!is_open())
        synchronizing_ = on;
}

std::optional<double> SntpClient::read_clock() {
    last_error_ = kClockReadFailed;
    const std::optional<qint64> ms = clock_->utc_ms();
    if (!ms)
        return std::nullopt;
    last_error_ = kOk;
    return date_from_unix_ms(*ms);
}

double SntpClient::local_utc() {
    return read_clock().value_or(0.0);
}

void SntpClient::set_local_utc(double date) {
    set_clock(date, [](bool) {});
}

void SntpClient::set_clock(double date, std::function<void(bool ok)> done) {
    last_error_ = kClockSetFailed;
    if (!std::isfinite(date) || date < kFirstSettableDate || date >= kLastSettableDate) {
        done(false);
        return;
    }
    const qint64 seconds = (unix_ms_from_date(date) + 500) / 1000;
    QPointer<SntpClient> self(this);
    clock_->set_utc(seconds, [self, done = std::move(done)](bool ok) {
        if (!self)
            return;
        if (ok)
            self->last_error_ = kOk;
        done(ok);
    });
}

bool SntpClient::start() {
    last_error_ = kRequestOpen;
    if (is_open())
        return false;
    reference_id_.clear();
    stratum_ = 0;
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
        lookup_id_ = QHostInfo::lookupHost(server_name_, this, [this](const QHostInfo& info) {
            host_found(info.lookupId(), info.addresses());
        });
    }
    timeout_->start_once(kTimeoutMs);
    last_error_ = kOk;
    return true;
}

void SntpClient::host_found(int lookup_id, const QList<QHostAddress>& addresses) {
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
    const int code = send_to(v4 != addresses.end() ? *v4 : addresses.first());
    if (code != kOk)
        end_request(code);
}

// Binds, reads the request time and sends the request carrying it. Returns 0 once waiting for
// the reply, or the code of the failure (2 or 3) with the socket closed.
int SntpClient::send_to(const QHostAddress& address) {
    socket_->bind(address.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6
                                                                      : QHostAddress::AnyIPv4,
                  0);
    const std::optional<qint64> t1 = clock_->utc_ms();
    if (!t1) {
        socket_->close();
        return kClockReadFailed;
    }
    request_time_ = date_from_unix_ms(*t1);
    request_stamp_ = ntp_from_unix_ms(*t1);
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
    while (state_ == State::Waiting && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        if (!datagram.senderAddress().isEqual(*server_address_,
                                              QHostAddress::ConvertV4MappedToIPv4) ||
            datagram.senderPort() != server_port_)
            continue;
        const std::optional<SntpReply> reply = read_sntp_reply(datagram.data());
        if (!reply || !answers_request(*reply, request_stamp_))
            continue;
        const std::optional<double> t4 = read_clock();
        if (!t4) {
            end_request(kClockReadFailed);
            return;
        }
        reply_arrived(*reply, *t4);
    }
}

void SntpClient::reply_arrived(const SntpReply& reply, double t4) {
    stop_waiting();
    if (reply.leap_indicator() == 3) {
        state_ = State::Idle;
        last_error_ = kNotSynchronised;
        Q_EMIT failed();
        return;
    }
    const double t3 = ntp_to_date(reply.transmit);
    const double t2 = ntp_to_date(reply.receive);
    stratum_ = reply.stratum;
    reference_id_ = reference_id_text(reply.stratum, reply.reference_id);
    const ClockOffset measured = clock_offset(request_time_, t2, t3, t4);
    if (!synchronizing_) {
        state_ = State::Idle;
        last_error_ = kOk;
        Q_EMIT answered(t3, measured.offset, measured.delay);
        return;
    }
    // The clock is set to the server's transmit time, not to the arrival time plus the offset.
    state_ = State::SettingClock;
    set_clock(t3, [this, measured](bool ok) {
        state_ = State::Idle;
        if (ok)
            Q_EMIT clock_set(measured.offset, measured.delay);
        else
            Q_EMIT failed();
    });
}

void SntpClient::close() {
    end_request(kNoReply);
}

// Ends a request that is still waiting for its reply (or its lookup) as failed.
void SntpClient::end_request(int code) {
    if (state_ != State::LookingUp && state_ != State::Waiting)
        return;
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
