// qubtool sntp HOST[:PORT]: one SNTP request, reported and never used to set the clock.
#include "common/time_source.h"
#include "time/sntp_control.h"
#include "time/time_servers.h"
#include "tools/qubtool/verbs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

namespace {

// Reads the real clock; refuses every setting.
class ReadOnlyClock final : public qub::SystemClock {
public:
    std::optional<qint64> utc_ms() const override { return qub::real_system_clock().utc_ms(); }
    void set_utc(qint64, std::function<void(bool)> done) override { done(false); }
};

QString milliseconds(double days) {
    return QString::number(days * 86400000.0, 'f', 3);
}

} // namespace

int run_sntp(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<qub::ServerAddress> address =
        args.size() == 1 ? qub::parse_server_address(args.front(), qub::SNTPControl::kDefaultPort)
                         : std::nullopt;
    if (!address) {
        err << "usage: qubtool sntp HOST[:PORT]\n";
        return 2;
    }
    ReadOnlyClock clock;
    qub::SNTPControl sntp(qub::real_time_source(), clock);
    sntp.setSNTPServerName(address->host);
    sntp.setSNTPServerPort(address->port);
    sntp.setSynchronizing(false);
    int exit_code = 1;
    QObject::connect(&sntp, &qub::SNTPControl::OnTime, &sntp,
                     [&](double server_time, double offset, double delay) {
                         const QDateTime utc = QDateTime::fromMSecsSinceEpoch(
                             qub::unix_ms_from_date(server_time), Qt::UTC);
                         out << "stratum=" << sntp.SNTPServerStratum() << '\n'
                             << "refid=" << sntp.SNTPServerReferenceID() << '\n'
                             << "offset_ms=" << milliseconds(offset) << '\n'
                             << "delay_ms=" << milliseconds(delay) << '\n'
                             << "server_time=" << utc.toString(Qt::ISODateWithMs) << '\n';
                         exit_code = 0;
                         QCoreApplication::quit();
                     });
    QObject::connect(&sntp, &qub::SNTPControl::OnTimeFailed, &sntp,
                     [] { QCoreApplication::quit(); });
    if (sntp.SNTPStart())
        QCoreApplication::exec();
    if (exit_code != 0)
        out << "error=" << sntp.LastError() << '\n';
    return exit_code;
}
