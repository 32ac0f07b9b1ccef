/*
 * Lets the first player of a program folder take a bring-to-front request from a later start, over
 * a local socket. claim_start takes the instance lock and, when it gets it, makes FrontRequests
 * listen at the lock's channel path. A later start without files calls ask_player_to_come_forward,
 * which sends the request line and waits for the answer. FrontRequests answers only an exact
 * request and then calls come_forward on the player.
 */
#include "app/process/front_request.h"

#include <QLocalSocket>
#include <QLoggingCategory>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcFront, "qub.app.front")

const QByteArray kRequest = QByteArrayLiteral("front\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
constexpr int kWaitMs = 3000;
} // namespace

FrontRequests::FrontRequests(PlayerActions& player) : player_(player) {
    // UserAccessOption limits connections to the same user.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &FrontRequests::take_connection);
}

bool FrontRequests::listen(const QString& path) {
    // Removing first keeps listen from failing on a socket file left behind.
    QLocalServer::removeServer(path);
    if (server_.listen(path))
        return true;
    qCWarning(lcFront) << "cannot listen at" << path << server_.errorString();
    return false;
}

void FrontRequests::take_connection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Each socket deletes itself once disconnected. The loop takes every pending connection in
        // one call.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Anything but the request, or more than it, ends the connection unanswered.
            if (socket->bytesAvailable() < kRequest.size())
                return;
            const bool asked =
                socket->read(kRequest.size()) == kRequest && socket->bytesAvailable() == 0;
            if (asked)
                socket->write(kAnswer);
            // come_forward is called only after the answer is written and the disconnect has
            // begun.
            socket->disconnectFromServer();
            if (asked)
                player_.come_forward();
        });
    }
}

bool ask_player_to_come_forward(const QString& path) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(kWaitMs))
        return false;
    // The answer may arrive in pieces. Each wait is bounded by kWaitMs, so the whole ask can take
    // several such waits.
    while (socket.bytesAvailable() < kAnswer.size()) {
        if (!socket.waitForReadyRead(kWaitMs))
            return false;
    }
    return socket.read(kAnswer.size()) == kAnswer;
}

bool claim_start(InstanceLock& lock, FrontRequests& requests, bool started_with_files) {
    if (lock.acquire()) {
        requests.listen(lock.channel_path());
        return true;
    }
    // A later start with files runs as its own player and sends no request.
    if (started_with_files)
        return true;
    // The answer is ignored: this start ends whether or not the running player took the request.
    ask_player_to_come_forward(lock.channel_path());
    return false;
}

} // namespace qub
