/*
 * Binds three dispatcher commands to the clock. SayTime and SayDate build a line from the host's
 * local time, the option flags and the skin's texts, then set the skin's face and speak it.
 * SyncClock hands the options' time server to ClockSync. The actions keep references to what is
 * passed in, so those objects must outlive the dispatcher's use of them.
 */
#include "time/clock_commands.h"

#include "common/dispatcher.h"
#include "common/player_state.h"
#include "skin/face_animator.h"
#include "skin/speech_writer.h"
#include "time/clock_speech.h"
#include "time/clock_sync.h"
#include "time/time_servers.h"

namespace qub {

void register_clock_commands(Dispatcher& dispatcher, const OptionState& options,
                             const SkinState& skin, FaceAnimator& face, SpeechWriter& speech,
                             ClockSync& sync, const ClockWordsPort& host) {
    // Shared by both announcements: the face switches with the IfRunning mode before speaking, and
    // true reports the command handled.
    const auto announce = [&face, &speech](const QString& text, const QString& face_value) {
        face.apply_face_value(face_value, SwitchMode::IfRunning);
        speech.speak(text);
        return true;
    };
    dispatcher.set_action(CommandWord::SayTime, [&options, &skin, &host, announce](const QString&) {
        return announce(
            time_announcement(host.now().time(), options.twelve_hour_clock, skin.time_texts),
            skin.time_face);
    });
    dispatcher.set_action(CommandWord::SayDate, [&options, &skin, &host, announce](const QString&) {
        return announce(
            date_announcement(host.now().date(), options.japanese_weekdays, skin.date_texts),
            skin.date_face);
    });
    dispatcher.set_action(CommandWord::SyncClock, [&sync, &options](const QString&) {
        sync.announce_and_start(time_server_in_use(options.time_server));
        return true;
    });
}

} // namespace qub
