#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

namespace upd {

// What the header of a reply says. The status line must be "HTTP/1.0" or "HTTP/1.1", a code
// and an optional reason.
struct ReplyHeader {
    int status = 0;
    qint64 content_length = -1; // -1 when the reply does not say
};

// Reads one header line (without its line end) into header; the first line is the status line.
// False when the line cannot belong to an HTTP/1.x reply.
bool read_header_line(const QByteArray& line, bool first, ReplyHeader& header);

// Collects the header of a reply from the blocks in which it arrives, line by line.
class ReplyHeaderReader {
public:
    enum class Step {
        More,     // the header goes on in the next block
        Done,     // the header is whole; body() holds what followed it
        Bad,      // a line cannot belong to an HTTP/1.x reply
        TooLarge, // more than 64 KiB without a line end
    };

    // Takes the next block of the reply; not called again after Done, Bad or TooLarge.
    Step take(const QByteArray& block);
    bool done() const { return done_; }
    const ReplyHeader& header() const { return header_; }
    // The bytes after the header's empty line, handed over once.
    QByteArray take_body() { return std::exchange(pending_, {}); }

private:
    QByteArray pending_;
    bool first_line_ = true;
    bool done_ = false;
    ReplyHeader header_;
};

// One GET of a file over HTTP/1.0 on the event loop, its body stored block by block in a file.
// The request is exactly "GET <target> HTTP/1.0", a Host line with the host name and an empty
// line. A reply of status 200 counts as complete when the server closes the connection after a
// whole header and, where it gave a length, after exactly that many bytes; its body may hold
// max_body_bytes at most, and a reply that says or sends more ends at once, with nothing past the
// limit stored. A reply of any other status is complete with its header: its body is not read
// (the file stays empty). Emits finished once.
class HttpFetch : public QObject {
    Q_OBJECT
public:
    struct Result {
        bool complete = false; // the reply arrived whole; false also for a refused connection
        int status = 0;        // the reply's status code when complete
        bool too_long = false; // not complete because the body went past max_body_bytes
        QString error;         // why it is not complete
    };

    HttpFetch(QString host, quint16 port, QByteArray target, QString file_path,
              qint64 max_body_bytes, QObject* parent = nullptr);

    void start();

    // A connection must open within connect_ms; after that, a pause of idle_ms with nothing
    // received ends the transfer as incomplete.
    void set_timeouts(int connect_ms, int idle_ms);

Q_SIGNALS:
    void received(qint64 total_body_bytes);
    void finished(const upd::HttpFetch::Result& result);

private:
    void on_connected();
    void on_ready_read();
    void on_closed();
    void fail(const QString& why);
    void refuse_too_long();
    void finish(Result result);

    QString host_;
    quint16 port_;
    QByteArray target_;
    QFile file_;
    QTcpSocket socket_;
    QTimer timer_;
    int idle_ms_ = 30000;
    int connect_ms_ = 10000;
    ReplyHeaderReader reply_header_;
    qint64 max_body_;
    qint64 total_ = 0;
    bool done_ = false;
};

} // namespace upd
