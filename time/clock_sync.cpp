/*
 * Runs one clock synchronisation from a server name to a spoken result. announce_and_start speaks
 * the start line and starts the SNTP query, and the client's answered signal feeds measured.
 * measured drops offsets beyond kBelievableUs, asks with a yes/no box above kAskAboveUs, and
 * otherwise calls set_clock. setting_ marks a box or clock move in progress, so a new request
 * meanwhile only fails.
 */
#include "time/clock_sync.h"

#include "skin/speech_writer.h"
#include "time/clock_speech.h"
#include "time/time_servers.h"

#include <QDateTime>
#include <QPointer>

namespace qub {

namespace {
const QString kTitle = QStringLiteral("時刻合わせ");
// Style codes passed to message_box with the text and title.
constexpr int kYesNoQuestion = 36;
constexpr int kExclamation = 48;
} // namespace

ClockSync::ClockSync(SntpClient& sntp, SpeechWriter& speech,
                     const std::array<QString, 5>& adjust_texts, MessageBoxes& boxes)
    : sntp_(sntp), speech_(speech), adjust_texts_(adjust_texts), boxes_(boxes) {
    connect(&sntp_, &SntpClient::answered, this,
            [this](qint64, qint64 offset_us, qint64) { measured(offset_us); });
    connect(&sntp_, &SntpClient::failed, this, &ClockSync::failed);
}

void ClockSync::announce_and_start(const QString& server) {
    speech_.speak(adjust_start_text(server, adjust_texts_));
    const std::optional<ServerAddress> address =
        parse_server_address(server, SntpClient::kDefaultPort);
    // The start line is already spoken, so an unreadable server name or a busy sync is followed at
    // once by the failure line.
    if (!address || setting_) {
        failed();
        return;
    }
    server_ = server;
    sntp_.set_server(address->host);
    sntp_.set_port(address->port);
    if (!sntp_.start())
        failed();
}

void ClockSync::measured(qint64 offset_us) {
    const qint64 size = offset_us < 0 ? -offset_us : offset_us;
    if (size > kBelievableUs) {
        speech_.speak(clock_not_believed_text());
        return;
    }
    if (size > kAskAboveUs) {
        setting_ = true; // a second "128" while the box is up finds the clock busy
        const int answer =
            boxes_.message_box(clock_question_text(server_, offset_us), kYesNoQuestion, kTitle);
        setting_ = false;
        if (answer != kAnswerYes) {
            speech_.speak(clock_left_alone_text());
            return;
        }
    }
    set_clock(offset_us);
}

void ClockSync::set_clock(qint64 offset_us) {
    setting_ = true;
    // The move reports back later; the guarded pointer makes the callback do nothing if this
    // object is gone.
    QPointer<ClockSync> self(this);
    sntp_.clock().move_by(offset_us, [self, offset_us](ClockSetting outcome) {
        if (!self)
            return;
        self->setting_ = false;
        // Success is spoken only when the clock's UTC time reads back, shown in local time and
        // followed by how far it moved.
        const std::optional<qint64> now = self->sntp_.clock().utc_ms();
        if (outcome == ClockSetting::Set && now) {
            self->speech_.speak(
                adjust_success_text(QDateTime::fromMSecsSinceEpoch(*now).toLocalTime(),
                                    self->adjust_texts_) +
                u"\r\n" + clock_moved_text(offset_us));
            return;
        }
        if (outcome == ClockSetting::NotPermitted) {
            self->speech_.speak(clock_not_permitted_text());
            self->boxes_.message_box(clock_permission_help_text(), kExclamation, kTitle);
            return;
        }
        self->failed();
    });
}

void ClockSync::failed() {
    speech_.speak(adjust_failure_text(adjust_texts_));
}

} // namespace qub
