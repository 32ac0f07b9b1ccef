#pragma once

#include "common/dialogs.h"
#include "time/sntp_client.h"

#include <QObject>
#include <QString>
#include <array>

namespace qub {

class SpeechWriter;

// Setting the clock from the time server (command word "128"): the character says which server
// is asked, one request on sntp measures how far the clock is off, and the clock is moved by
// that much. A clock off by more than a year is not believed and left alone; one off by more
// than an hour is moved only after the user's yes in the message box, which names the server
// and the offset. The character then says the new local time and how far the clock moved, or
// that it failed; a refusal for want of the right to set the clock also says, in a message box,
// how to grant it. The lines come from the skin's adjust texts, read when they are said.
class ClockSync : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kAskAboveUs = qint64(3600) * 1000000;          // an hour
    static constexpr qint64 kBelievableUs = qint64(365) * 86400 * 1000000; // a year

    // sntp must outlive this object.
    ClockSync(SntpClient& sntp, SpeechWriter& speech, const std::array<QString, 5>& adjust_texts,
              MessageBoxes& boxes);

    // The server is the time server option: a host name, or HOST:PORT. "128": announce the
    // server, then measure and set.
    void announce_and_start(const QString& server);

private:
    void measured(qint64 offset_us);
    void set_clock(qint64 offset_us);
    void failed();

    SntpClient& sntp_;
    SpeechWriter& speech_;
    const std::array<QString, 5>& adjust_texts_;
    MessageBoxes& boxes_;
    QString server_;       // as the user chose or typed it
    bool setting_ = false; // between a measurement and the end of its setting
};

} // namespace qub
