#pragma once

#include "skin/speech_writer.h"
#include "time/sntp_client.h"

#include <QObject>
#include <QString>
#include <array>

namespace qub {

// Setting the clock from the time server box's server (command word "128"): the character says
// which server is asked, one request on sntp sets the clock, and the character says the
// new local time or that it failed. The lines come from the skin's adjust texts, read when they
// are said.
class ClockSync : public QObject {
    Q_OBJECT
public:
    // sntp must outlive this object.
    ClockSync(SntpClient& sntp, SpeechWriter& speech, const std::array<QString, 5>& adjust_texts);

    // The server is the time server box's current text: a host name, or HOST:PORT.
    // "128": announce the server, then start a synchronisation that sets the clock.
    void announce_and_start(const QString& server);
    // Configures sntp for the server and starts it; when it cannot start (a request is
    // still open, or nothing could be sent) the failure line is said at once.
    void start_time_synchronisation(const QString& server, bool set_clock);

private:
    void adjusted();
    void failed();

    SntpClient& sntp_;
    SpeechWriter& speech_;
    const std::array<QString, 5>& adjust_texts_;
};

} // namespace qub
