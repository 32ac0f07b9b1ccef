// qubtool sntp HOST[:PORT]: one SNTP request, reported and never used to set the clock.
#include "common/time_source.h"
#include "time/sntp_client.h"
#include "time/time_servers.h"
#include "tools/qubtool/verbs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

namespace {

// Turns microseconds into milliseconds text with three decimals: 1234567 gives "1234.567".
QString milliseconds(qint64 us) {
    return QString::number(double(us) / 1000.0, 'f', 3);
}

} // namespace

int run_sntp(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Anything but exactly one argument, or an address that does not parse, gives nullopt and so
    // the usage exit code 2. A missing port falls back to the client's default.
    const std::optional<qub::ServerAddress> address =
        args.size() == 1 ? qub::parse_server_address(args.front(), qub::SntpClient::kDefaultPort)
                         : std::nullopt;
    if (!address) {
        err << "usage: qubtool sntp HOST[:PORT]\n";
        return 2;
    }
    // The client only measures: the clock is read, never set.
    qub::SntpClient sntp(qub::real_time_source(), qub::real_system_clock());
    sntp.set_server(address->host);
    sntp.set_port(address->port);
    // Stays 1 unless the answered handler runs. A failure, or a start() that returns false and
    // skips the event loop, therefore ends with the error line.
    int exit_code = 1;
    QObject::connect(&sntp, &qub::SntpClient::answered, &sntp,
                     [&](qint64 server_time_us, qint64 offset, qint64 delay) {
                         // The server time is in microseconds; dividing by 1000 gives the
                         // milliseconds that QDateTime takes.
                         const QDateTime utc =
                             QDateTime::fromMSecsSinceEpoch(server_time_us / 1000, Qt::UTC);
                         out << "stratum=" << sntp.stratum() << '\n'
                             << "refid=" << sntp.reference_id() << '\n'
                             << "offset_ms=" << milliseconds(offset) << '\n'
                             << "delay_ms=" << milliseconds(delay) << '\n'
                             << "server_time=" << utc.toString(Qt::ISODateWithMs) << '\n';
                         exit_code = 0;
                         QCoreApplication::quit();
                     });
    // A failure only ends the loop; its reason is printed from last_error after exec returns.
    QObject::connect(&sntp, &qub::SntpClient::failed, &sntp, [] { QCoreApplication::quit(); });
    if (sntp.start())
        QCoreApplication::exec();
    if (exit_code != 0)
        out << "error=" << sntp.last_error() << '\n';
    return exit_code;
}
