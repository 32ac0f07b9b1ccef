/*
 * Answers the karaoke's questions from the player's parts. The position goes through
 * PositionEstimate, which is given this object as its device; read_position, commands and
 * track_length are what it reads from the media and the state.
 */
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
    : media_(media), state_(state), position_(time, *this), options_(options), tune_(tune),
      msgbox_(msgbox) {}

qint64 MainKaraokeHost::read_position() {
    return media_.media_position();
}

quint64 MainKaraokeHost::commands() const {
    return media_.commands_sent();
}

qint64 MainKaraokeHost::track_length() const {
    return state_.playback.track_length;
}

qint64 MainKaraokeHost::position_ms() {
    return position_.position_ms();
}

bool MainKaraokeHost::karaoke_off() const {
    return options_.checked(Form4::Check11);
}

bool MainKaraokeHost::smoothing() const {
    return options_.checked(Form4::Check9);
}

// Speeds outside 100 to 200 are pulled to the nearer bound: 250 becomes 200 and 0 becomes 100.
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
