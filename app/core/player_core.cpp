#include "app/core/player_core.h"

#include "common/dialogs.h"
#include "playback/playback_commands.h"
#include "playlist/intake_commands.h"
#include "skin/skin_commands.h"
#include "time/clock_commands.h"

namespace qub {

PlayerCore::PlayerCore(PlayerState& state, Services services, const Windows& windows)
    : state_(state), mailbox_(services.time), dispatcher_(mailbox_),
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
      clock_sync_(sntp_, speech_, state.skin.adjust_texts) {
    register_playback_commands(dispatcher_, playback_, state.playback);
    register_intake_commands(dispatcher_, intake_, state.program, windows.dialogs);
    register_clock_commands(dispatcher_, state.options, state.skin, face_, speech_, clock_sync_,
                            windows.clock_words);
    register_skin_change_command(dispatcher_, mailbox_, windows.dialogs, state.program, loader_);
    register_skin_package_commands(dispatcher_, windows.dialogs, windows.dialogs, state.program,
                                   state.skin);
}

PlayerCore::~PlayerCore() = default;

void PlayerCore::apply_face_value(const QString& face, FaceMode mode) {
    face_.apply_face_value(face,
                           mode == FaceMode::Restart ? SwitchMode::Restart : SwitchMode::IfRunning);
}

void PlayerCore::speak(const QString& text) {
    speech_.speak(text);
}

} // namespace qub
