/*
 * Builds the windowless player from the given state, services and window ports, then registers the
 * command words of its parts with the dispatcher that reads the mailbox. The start-up methods load
 * the remembered file or the saved playlist without playing it, and main_window_shown finishes
 * that start once the window is visible. The face and speech requests it receives as an Announcer
 * go straight to the face animator and the speech writer.
 */
#include "app/core/player_core.h"

#include "app/core/playlist_default.h"
#include "common/dialogs.h"
#include "common/text_util.h"
#include "playback/playback_commands.h"
#include "playlist/intake_commands.h"
#include "skin/skin_commands.h"
#include "time/clock_commands.h"

namespace qub {

// Members are built in their declaration order in the header, not in the order of this list. Each
// part here is handed only parts declared above it, such as face_ and touch_ for loader_, or sntp_
// and speech_ for clock_sync_. The media engine is moved out of services into device_.
PlayerCore::PlayerCore(PlayerState& state, Services services, const Windows& windows)
    : state_(state), time_(services.time), mailbox_(services.time), dispatcher_(mailbox_),
      device_(std::move(services.engine)),
      media_(device_, state.playback, state.program, windows.lyrics), playlist_(state.playback),
      repeat_(state.playback), face_(services.time, windows.face, services.random),
      speech_(state.speech, state.skin, services.time, windows.speech, windows.speech_port),
      touch_(services.random, face_, speech_),
      loader_({state.skin, state.playback, state.program.places}, skin_tables_, face_, touch_,
              windows.skin),
      playback_(
          media_, {state.playback, state.info, state.skin, state.program.places}, services.time,
          windows.views,
          {*this, windows.load, windows.playlist, windows.tags, windows.lyrics, windows.movie},
          playlist_, repeat_),
      intake_(state.playback, playlist_, windows.intake), sntp_(services.time, services.clock),
      clock_sync_(sntp_, speech_, state.skin.adjust_texts, windows.dialogs) {
    // The words are registered only after every member is built, so the handlers they add can
    // reach any part.
    register_playback_commands(dispatcher_, playback_, state.playback);
    register_intake_commands(dispatcher_, intake_, state.program, windows.dialogs);
    register_clock_commands(dispatcher_, state.options, state.skin, face_, speech_, clock_sync_,
                            windows.clock_words);
    register_skin_change_command(dispatcher_, mailbox_, windows.dialogs, state.program, loader_);
    register_skin_package_commands(dispatcher_, windows.dialogs, windows.dialogs, state.program,
                                   state.skin);
    // A list that holds a file only the libav decoders play loads them ahead of its first play.
    QObject::connect(&playlist_, &PlaylistStore::applied_changed, &playlist_,
                     [this] { device_.warm_up_for(playlist_.applied()); });
}

PlayerCore::~PlayerCore() = default;

void PlayerCore::load_at_start(const QString& name_to_say) {
    // The file is loaded but the play state is then set to Stopped, and the name goes to
    // speech_.prepare instead of being spoken here.
    media_.media_load(state_.playback.current_file, true);
    seek_bar().reset();
    transport().view().set_speech_label({});
    transport().view().clear_face();
    state_.playback.play_state = PlayState::Stopped;
    speech_.prepare(name_to_say);
    transport().write_load_display();
}

void PlayerCore::reopen_last_file() {
    // An empty current file means the last run left nothing to reopen; nothing is loaded then.
    if (!state_.playback.current_file.isEmpty())
        load_at_start(state_.playback.current_file_name);
}

void PlayerCore::reload_playlist(const QString& path) {
    const std::optional<QStringList> entries = read_default_playlist(path);
    // read_default_playlist returns nullopt for a missing, unreadable or empty file, so past this
    // point entries holds at least one line and first() below has an entry.
    if (!entries)
        return;
    playlist_.set_lists(*entries);
    // The restored list can be cleared and saved at once, as after the window closes.
    EditorButtons buttons = playlist_.buttons();
    buttons.clear_all = buttons.save = !entries->isEmpty();
    playlist_.set_buttons(buttons);
    state_.playback.current_file = entries->first();
    // The media that is open now is closed before the list's first entry is loaded in its place.
    media_.media_close();
    load_at_start(file_name_part(state_.playback.current_file));
}

void PlayerCore::main_window_shown() {
    // The remembered line is written only when there is text and the skin's changed flag is not
    // set.
    if (!state_.speech.text.isEmpty() && !state_.skin.changed_flag)
        speech_.write_line();
    // A track that was Playing is marked Resume and a left release of the play button is replayed,
    // so it plays on under the new skin.
    if (state_.playback.play_state == PlayState::Playing) {
        transport().view().set_speech_label({});
        state_.playback.play_state = PlayState::Resume;
        transport().play_release(Qt::LeftButton);
    }
}

void PlayerCore::apply_face_value(const QString& face, FaceMode mode) {
    // FaceMode::Restart maps to SwitchMode::Restart; every other mode maps to IfRunning.
    face_.apply_face_value(face,
                           mode == FaceMode::Restart ? SwitchMode::Restart : SwitchMode::IfRunning);
}

void PlayerCore::speak(const QString& text) {
    speech_.speak(text);
}

} // namespace qub
