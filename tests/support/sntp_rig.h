#pragma once

#include "tests/support/event_loop.h"
#include "time/sntp_client.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>
#include <array>
#include <functional>

namespace qub::test {

// What sntp reported, in order.
struct SntpEvents {
    explicit SntpEvents(SntpClient& sntp) {
        QObject::connect(&sntp, &SntpClient::answered, &sntp,
                         [this, &sntp](qint64 t, qint64 o, qint64 d) {
                             names.push_back("answered");
                             server_time_us = t;
                             offset_us = o;
                             delay_us = d;
                             codes.push_back(sntp.last_error());
                         });
        QObject::connect(&sntp, &SntpClient::failed, &sntp, [this, &sntp] {
            names.push_back("failed");
            codes.push_back(sntp.last_error());
        });
    }
    QStringList names;
    std::vector<int> codes; // last_error() as each event was raised
    qint64 server_time_us = 0, offset_us = 0, delay_us = 0;
};

// A hand-made time server on 127.0.0.1 whose replies the test writes.
class ScriptedServer {
public:
    ScriptedServer() { socket.bind(QHostAddress::LocalHost, 0); }
    quint16 port() const { return socket.localPort(); }

    // Waits for the next request; false when none came.
    bool take_request() {
        if (!wait_for([this] { return socket.hasPendingDatagrams(); }))
            return false;
        request = socket.receiveDatagram();
        return true;
    }
    NtpTimestamp request_transmit() const {
        const auto* at = reinterpret_cast<const uchar*>(request.data().constData()) + 40;
        return {qFromBigEndian<quint32>(at), qFromBigEndian<quint32>(at + 4)};
    }

    // A reply to the last request: server mode, stratum 2, our transmit time echoed, the given
    // receive and transmit times.
    QByteArray reply(NtpTimestamp receive, NtpTimestamp transmit, quint8 flags = 0x24,
                     quint8 stratum = 2, std::array<quint8, 4> refid = {10, 0, 0, 1}) const {
        QByteArray bytes(48, '\0');
        bytes[0] = static_cast<char>(flags);
        bytes[1] = static_cast<char>(stratum);
        for (std::size_t i = 0; i < refid.size(); ++i)
            bytes[static_cast<int>(12 + i)] = static_cast<char>(refid[i]);
        auto* data = reinterpret_cast<uchar*>(bytes.data());
        const NtpTimestamp originate = request_transmit();
        const NtpTimestamp stamps[] = {originate, receive, transmit};
        for (int i = 0; i < 3; ++i) {
            qToBigEndian(stamps[i].seconds, data + 24 + 8 * i);
            qToBigEndian(stamps[i].fraction, data + 28 + 8 * i);
        }
        return bytes;
    }
    // Sends to the client that asked, from this server's own port.
    void send(const QByteArray& bytes) {
        socket.writeDatagram(bytes, request.senderAddress(),
                             static_cast<quint16>(request.senderPort()));
    }

    QUdpSocket socket;
    QNetworkDatagram request;
};

} // namespace qub::test
