#pragma once

#include "common/player_state.h"
#include "playback/media_device.h"
#include "playback/media_ops.h"

namespace qub::test {

// One media device with the player state its operations fill.
struct Player {
    MediaDevice device;
    PlayerState state;
    MediaOps ops{device, state};

    DeviceReply send(const QString& command) { return device.send(command); }
};

} // namespace qub::test
