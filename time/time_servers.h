#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

namespace qub {

// The time server box's entries: public NTP servers, the first one chosen at start.
inline constexpr std::array<const char16_t*, 8> kTimeServers = {
    u"pool.ntp.org",    // the NTP pool project, nearest servers worldwide
    u"jp.pool.ntp.org", // the pool's servers in Japan
    u"ntp.nict.jp",     // NICT, Japan
    u"time.nist.gov",   // NIST, United States
    u"ptbtime1.ptb.de", // PTB, Germany
    u"ntp1.npl.co.uk",  // NPL, United Kingdom
    u"time.nrc.ca",     // NRC, Canada
    u"ntp.metas.ch",    // METAS, Switzerland
};

// The same names as the box's list.
QStringList time_server_names();

// The server the clock is set from: the one chosen or typed, or the list's first when none is.
QString time_server_in_use(const QString& chosen);

struct ServerAddress {
    QString host;
    int port;
};

// "HOST", "HOST:PORT" or "[IPv6]:PORT"; a bare IPv6 address keeps all its colons. The port is
// `default_port` when none is given; nothing when the host is empty or the port is not a number
// from 1 to 65535.
std::optional<ServerAddress> parse_server_address(QStringView text, int default_port);

} // namespace qub
