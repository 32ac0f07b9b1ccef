/*
 * Downloads one HTTP/1.0 GET into a file over a plain TCP socket. HttpFetch connects, sends the
 * request and feeds incoming blocks to ReplyHeaderReader until the blank line that ends the
 * header. It then writes the body bytes to the file, counting them against a size limit. One
 * single-shot timer covers first the connection and then each silence between blocks. Every ending
 * goes through finish, which acts once: it closes the file, aborts the socket and emits finished.
 */
#include "updater/http_fetch.h"

#include <QRegularExpression>

namespace upd {

namespace {
// A header larger than this is no reply of an update server.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
constexpr qint64 kReadBlockBytes = 64 * 1024;
} // namespace

// The first line must be a status line such as "HTTP/1.1 200 OK" or "HTTP/1.0 404", giving status
// 200 or 404. Later lines need a name before a colon. Only Content-Length is read: a negative or
// non-numeric value rejects the whole reply, and other headers are accepted unread.
bool read_header_line(const QByteArray& line, bool first, ReplyHeader& header) {
    if (first) {
        static const QRegularExpression status(QStringLiteral("^HTTP/1\\.[01] (\\d{3})( .*)?$"));
        const QRegularExpressionMatch match = status.match(QString::fromLatin1(line));
        if (!match.hasMatch())
            return false;
        header.status = match.captured(1).toInt();
        return true;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    if (line.left(colon).trimmed().toLower() == "content-length") {
        bool ok = false;
        const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
        if (!ok || length < 0)
            return false;
        header.content_length = length;
    }
    return true;
}

// A bare LF ends a line just as CR LF does. A line split across blocks waits in pending_ for the
// next call, and only this unfinished tail counts toward the size limit. An empty line before the
// status line is read as a status line and fails. After Done, pending_ holds the body bytes that
// came in the same block.
ReplyHeaderReader::Step ReplyHeaderReader::take(const QByteArray& block) {
    pending_ += block;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = pending_.indexOf('\n', from);
        if (end < 0) {
            pending_.remove(0, from);
            return pending_.size() <= kMaxHeaderBytes ? Step::More : Step::TooLarge;
        }
        QByteArrayView line(pending_.constData() + from, end - from);
        from = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() && !first_line_) {
            pending_.remove(0, from);
            done_ = true;
            return Step::Done;
        }
        if (!read_header_line(line.toByteArray(), first_line_, header_))
            return Step::Bad;
        first_line_ = false;
    }
}

HttpFetch::HttpFetch(QString host, quint16 port, QByteArray target, QString file_path,
                     qint64 max_body_bytes, QObject* parent)
    : QObject(parent), host_(std::move(host)), port_(port), target_(std::move(target)),
      file_(file_path), max_body_(max_body_bytes) {
    // The socket takes no more from the network than one block ahead of what was handled, so a
    // flood from the server stays in the kernel's buffers and ends there with the connection.
    socket_.setReadBufferSize(kReadBlockBytes);
    timer_.setSingleShot(true);
    // The message depends on whether a connection exists, because one timer serves both connecting
    // and the idle gaps.
    connect(&timer_, &QTimer::timeout, this, [this] {
        fail(socket_.state() == QAbstractSocket::ConnectedState
                 ? QStringLiteral("the server stopped sending")
                 : QStringLiteral("no connection to the server"));
    });
    connect(&socket_, &QTcpSocket::connected, this, &HttpFetch::on_connected);
    connect(&socket_, &QTcpSocket::readyRead, this, &HttpFetch::on_ready_read);
    connect(&socket_, &QTcpSocket::disconnected, this, &HttpFetch::on_closed);
    // A server closing the connection is the normal end of an HTTP/1.0 reply, so it is treated as
    // a close rather than a failure.
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            on_closed();
        else
            fail(socket_.errorString());
    });
}

void HttpFetch::set_timeouts(int connect_ms, int idle_ms) {
    connect_ms_ = connect_ms;
    idle_ms_ = idle_ms;
}

void HttpFetch::start() {
    // The file is created (or emptied) before the first block, as an empty reply body is a file
    // too.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Reported from the event loop, like every other ending.
        QTimer::singleShot(0, this, [this] { fail(file_.errorString()); });
        return;
    }
    timer_.start(connect_ms_);
    socket_.connectToHost(host_, port_);
}

void HttpFetch::on_connected() {
    const QByteArray request =
        "GET " + target_ + " HTTP/1.0\r\nHost: " + host_.toUtf8() + "\r\n\r\n";
    socket_.write(request);
    timer_.start(idle_ms_);
}

void HttpFetch::on_ready_read() {
    if (done_)
        return;
    // Each block restarts the idle timer, so the limit applies to gaps between blocks, not to the
    // whole transfer.
    timer_.start(idle_ms_);
    QByteArray block = socket_.readAll();
    if (!reply_header_.done()) {
        switch (reply_header_.take(block)) {
        case ReplyHeaderReader::Step::More:
            return;
        case ReplyHeaderReader::Step::Bad:
            fail(QStringLiteral("not an HTTP/1.x reply"));
            return;
        case ReplyHeaderReader::Step::TooLarge:
            fail(QStringLiteral("the header is too large"));
            return;
        case ReplyHeaderReader::Step::Done:
            // A status other than 200 ends the fetch as complete with that status; nothing of the
            // body is written, so the file stays empty.
            if (reply_header_.header().status != 200) {
                finish({.complete = true,
                        .status = reply_header_.header().status,
                        .too_long = false,
                        .error = {}});
                return;
            }
            // An announced length over the limit is refused before any body byte is written.
            // Replies without an announced length are limited only by the check on each block.
            if (reply_header_.header().content_length > max_body_) {
                refuse_too_long();
                return;
            }
            block = reply_header_.take_body();
            break;
        }
    }
    if (block.isEmpty())
        return;
    // Written as a difference so the sum cannot overflow. With a limit of 100 and 90 bytes
    // written, a 20-byte block is refused and none of it is written.
    if (block.size() > max_body_ - total_) {
        refuse_too_long();
        return;
    }
    if (file_.write(block) != block.size()) {
        fail(file_.errorString());
        return;
    }
    total_ += block.size();
    Q_EMIT received(total_);
}

// Data still buffered when the peer closes is handled first, since it may complete the body or end
// the fetch. An announced length must then be matched exactly; without one, whatever arrived is
// the whole body.
void HttpFetch::on_closed() {
    if (done_)
        return;
    if (socket_.bytesAvailable() > 0)
        on_ready_read();
    if (done_)
        return;
    if (!reply_header_.done()) {
        fail(QStringLiteral("the reply ended inside its header"));
        return;
    }
    const qint64 length = reply_header_.header().content_length;
    if (length >= 0 && total_ != length) {
        fail(QStringLiteral("the reply ended after %1 of %2 bytes").arg(total_).arg(length));
        return;
    }
    if (!file_.flush()) {
        fail(file_.errorString());
        return;
    }
    finish({.complete = true,
            .status = reply_header_.header().status,
            .too_long = false,
            .error = {}});
}

void HttpFetch::fail(const QString& why) {
    finish({.complete = false,
            .status = reply_header_.header().status,
            .too_long = false,
            .error = why});
}

void HttpFetch::refuse_too_long() {
    finish({.complete = false,
            .status = reply_header_.header().status,
            .too_long = true,
            .error = QStringLiteral("the reply is longer than %1 bytes").arg(max_body_)});
}

// done_ is set before the socket is aborted, so any handler that runs afterwards, or a later
// timeout or disconnect, finds the fetch finished and returns.
void HttpFetch::finish(Result result) {
    if (done_)
        return;
    done_ = true;
    timer_.stop();
    file_.close();
    socket_.abort();
    Q_EMIT finished(result);
}

} // namespace upd
