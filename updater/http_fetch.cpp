#include "updater/http_fetch.h"

#include <QRegularExpression>

namespace upd {

namespace {
// A header larger than this is no reply of an update server.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
} // namespace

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

HttpFetch::HttpFetch(QString host, quint16 port, QByteArray target, QString file_path,
                     QObject* parent)
    : QObject(parent), host_(std::move(host)), port_(port), target_(std::move(target)),
      file_(file_path) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        fail(socket_.state() == QAbstractSocket::ConnectedState
                 ? QStringLiteral("the server stopped sending")
                 : QStringLiteral("no connection to the server"));
    });
    connect(&socket_, &QTcpSocket::connected, this, &HttpFetch::on_connected);
    connect(&socket_, &QTcpSocket::readyRead, this, &HttpFetch::on_ready_read);
    connect(&socket_, &QTcpSocket::disconnected, this, &HttpFetch::on_closed);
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

bool HttpFetch::take_header() {
    for (;;) {
        const qsizetype end = header_bytes_.indexOf('\n');
        if (end < 0) {
            if (header_bytes_.size() <= kMaxHeaderBytes)
                return true;
            fail(QStringLiteral("the header is too large"));
            return false;
        }
        QByteArray line = header_bytes_.left(end);
        header_bytes_.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() && !first_line_) {
            header_done_ = true;
            return true;
        }
        if (!read_header_line(line, first_line_, header_)) {
            fail(QStringLiteral("not an HTTP/1.x reply"));
            return false;
        }
        first_line_ = false;
    }
}

void HttpFetch::on_ready_read() {
    if (done_)
        return;
    timer_.start(idle_ms_);
    QByteArray block = socket_.readAll();
    if (!header_done_) {
        header_bytes_ += block;
        if (!take_header() || !header_done_)
            return;
        block = std::exchange(header_bytes_, {});
    }
    if (block.isEmpty())
        return;
    if (file_.write(block) != block.size()) {
        fail(file_.errorString());
        return;
    }
    total_ += block.size();
    Q_EMIT received(total_);
}

void HttpFetch::on_closed() {
    if (done_)
        return;
    if (socket_.bytesAvailable() > 0)
        on_ready_read();
    if (done_)
        return;
    if (!header_done_) {
        fail(QStringLiteral("the reply ended inside its header"));
        return;
    }
    if (header_.content_length >= 0 && total_ != header_.content_length) {
        fail(QStringLiteral("the reply ended after %1 of %2 bytes")
                 .arg(total_)
                 .arg(header_.content_length));
        return;
    }
    if (!file_.flush()) {
        fail(file_.errorString());
        return;
    }
    finish({.complete = true, .status = header_.status, .error = {}});
}

void HttpFetch::fail(const QString& why) {
    finish({.complete = false, .status = header_.status, .error = why});
}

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
