/*
 * Gives the karaoke its readings of the player. The options are read straight from the player
 * state. The position comes from a PositionEstimate that this object feeds as its own
 * PositionDevice, with the media position, the count of commands sent and the track length.
 */
#include "app/adapters/main_karaoke_port.h"

#include "app/windows/message_box.h"
#include "common/player_state.h"
#include "playback/media_ops.h"

#include <algorithm>

namespace qub {

// position_ is handed *this as its device, so its readings go through read_position, commands and
// track_length below. media_ and state_ are declared before position_, so they are already bound
// when it is built.
MainKaraokePort::MainKaraokePort(MediaOps& media, const PlayerState& state, TimeSource& time,
                                 MessageBox& message_box)
    : media_(media), state_(state), position_(time, *this), message_box_(message_box) {}

qint64 MainKaraokePort::read_position() {
    return media_.media_position();
}

quint64 MainKaraokePort::commands() const {
    return media_.commands_sent();
}

qint64 MainKaraokePort::track_length() const {
    return state_.playback.track_length;
}

qint64 MainKaraokePort::position_ms() {
    return position_.position_ms();
}

bool MainKaraokePort::karaoke_off() const {
    return state_.options.karaoke_off;
}

bool MainKaraokePort::smoothing() const {
    return state_.options.smoothing;
}

int MainKaraokePort::speed() const {
    // The stored speed is clamped to 100..200, so 250 reads as 200 and 50 reads as 100.
    return std::clamp(state_.options.karaoke_speed, 100, 200);
}

bool MainKaraokePort::topmost() const {
    return state_.options.always_on_top;
}

void MainKaraokePort::hide_message_box() {
    message_box_.hide();
}

} // namespace qub
