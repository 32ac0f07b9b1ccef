#include "time/clock_sync.h"

#include "time/clock_speech.h"
#include "time/time_servers.h"

#include <QDateTime>

namespace qub {

ClockSync::ClockSync(SntpClient& sntp, SpeechWriter& speech,
                     const std::array<QString, 5>& adjust_texts)
    : sntp_(sntp), speech_(speech), adjust_texts_(adjust_texts) {
    connect(&sntp_, &SntpClient::clock_set, this, &ClockSync::adjusted);
    connect(&sntp_, &SntpClient::failed, this, &ClockSync::failed);
}

void ClockSync::announce_and_start(const QString& server) {
    speech_.speak(adjust_start_text(server, adjust_texts_));
    start_time_synchronisation(server, true);
}

void ClockSync::start_time_synchronisation(const QString& server, bool set_clock) {
    // The box holds host names; a test or a user's own server may add a port.
    const std::optional<ServerAddress> address =
        parse_server_address(server, SntpClient::kDefaultPort);
    sntp_.set_server(address ? address->host : server);
    sntp_.set_port(address ? address->port : SntpClient::kDefaultPort);
    sntp_.set_sets_clock(set_clock);
    if (!sntp_.start())
        speech_.speak(adjust_failure_text(adjust_texts_));
}

// The line is made from the clock as read just after it was set.
void ClockSync::adjusted() {
    const std::optional<qint64> now = sntp_.clock().utc_ms();
    if (!now) {
        failed();
        return;
    }
    speech_.speak(
        adjust_success_text(QDateTime::fromMSecsSinceEpoch(*now).toLocalTime(), adjust_texts_));
}

void ClockSync::failed() {
    speech_.speak(adjust_failure_text(adjust_texts_));
}

} // namespace qub
