#include "app/karaoke_host.h"

#include "app/msgbox.h"
#include "common/player_state.h"
#include "playback/media_ops.h"
#include "system/form4.h"

#include <QAction>
#include <algorithm>

namespace qub {

MainKaraokeHost::MainKaraokeHost(MediaOps& media, const PlayerState& state, TimeSource& time,
                                 const Form4& options, const QAction& tune, msgboxF& msgbox)
    : position_(time, {.read_position = [&media] { return media.media_position(); },
                       .commands = [&media] { return media.commands_sent(); },
                       .length = [&state] { return state.playback.track_length; }}),
      options_(options), tune_(tune), msgbox_(msgbox) {}

qint64 MainKaraokeHost::position_ms() {
    return position_.position_ms();
}

bool MainKaraokeHost::karaoke_off() const {
    return options_.checked(Form4::Check11);
}

bool MainKaraokeHost::smoothing() const {
    return options_.checked(Form4::Check9);
}

int MainKaraokeHost::speed() const {
    return std::clamp(options_.karaoke_speed(), 100, 200);
}

bool MainKaraokeHost::topmost() const {
    return tune_.isChecked();
}

void MainKaraokeHost::hide_message_box() {
    msgbox_.hide();
}

} // namespace qub
