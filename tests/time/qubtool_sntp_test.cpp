/*
 * Runs the built qubtool program's sntp subcommand as a separate process and checks its printed
 * lines and exit code. Against a local chrony server it must print five key=value lines and exit
 * 0; against a port nobody listens on, one error line and exit 1; with a bad port or no address,
 * exit 2. The program's folder comes from QUB_DIST_DIR, which CTest sets.
 */
#include "tests/support/chrony_server.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

// Left at -1 with no lines when the tool does not finish within 30 seconds, so every check after a
// hang fails.
struct ToolRun {
    int exit_code = -1;
    QStringList lines;
};

ToolRun qubtool_sntp(const QStringList& args) {
    // Only records the failure and goes on: the start below then names a path that does not exist
    // and the run comes back empty.
    if (qEnvironmentVariableIsEmpty("QUB_DIST_DIR"))
        ADD_FAILURE() << "QUB_DIST_DIR names no folder: run the test through CTest";
    QProcess process;
    process.start(qEnvironmentVariable("QUB_DIST_DIR") + "/qubtool", QStringList{"sntp"} + args);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)};
}

TEST(QubtoolSntp, PrintsTheMeasurementOrTheErrorCode) {
    qub::test::ChronyServer server;
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const ToolRun run = qubtool_sntp({"127.0.0.1:" + QString::number(server.port())});
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.lines.size(), 5) << run.lines.join('\n').toStdString();
    EXPECT_EQ(run.lines[0], "stratum=10");
    EXPECT_EQ(run.lines[1], "refid=127.127.1.1");
    // Exactly three decimals, optionally negative: the milliseconds carried to the microsecond.
    const QRegularExpression number("^-?\\d+\\.\\d{3}$");
    EXPECT_TRUE(run.lines[2].startsWith("offset_ms=") &&
                number.match(run.lines[2].mid(10)).hasMatch())
        << run.lines[2].toStdString();
    EXPECT_TRUE(run.lines[3].startsWith("delay_ms=") &&
                number.match(run.lines[3].mid(9)).hasMatch())
        << run.lines[3].toStdString();
    ASSERT_TRUE(run.lines[4].startsWith("server_time=")) << run.lines[4].toStdString();
    // Twelve is the length of "server_time=", as ten and nine are for the offset and delay
    // prefixes above.
    const QString stamp = run.lines[4].mid(12);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$")
                    .match(stamp)
                    .hasMatch())
        << stamp.toStdString();
    const QDateTime served = QDateTime::fromString(stamp, Qt::ISODateWithMs);
    // The server serves this computer's own clock, so its time must lie within five seconds of the
    // test's reading.
    EXPECT_LT(std::abs(served.msecsTo(QDateTime::currentDateTimeUtc())), 5000);

    // Nothing listens on this port: the five-second time-out, code 5.
    quint16 closed_port = 0;
    {
        // Binding port 0 gets a free port from the system; the socket closes at the brace, leaving
        // that port with no listener.
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        closed_port = probe.localPort();
    }
    const ToolRun silent = qubtool_sntp({"127.0.0.1:" + QString::number(closed_port)});
    EXPECT_EQ(silent.exit_code, 1);
    EXPECT_EQ(silent.lines, QStringList{"error=5"});
    // Port 0 and a missing address both give exit code 2, apart from the exit 1 of a server that
    // never answers.
    EXPECT_EQ(qubtool_sntp({"127.0.0.1:0"}).exit_code, 2);
    EXPECT_EQ(qubtool_sntp({}).exit_code, 2);
}

} // namespace
