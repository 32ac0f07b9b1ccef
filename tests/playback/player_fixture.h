#pragma once

#include "common/player_state.h"
#include "playback/media_device.h"
#include "playback/media_ops.h"
#include "playback/player_ports.h"

namespace qub::test {

// The lyrics window as a load's retry sees it: how often it was hidden.
class CountingLyrics final : public LyricsPort {
public:
    void load_lyrics() override {}
    void hide_window() override { ++hidden; }
    void set_resync_flag() override {}
    int hidden = 0;
};

// One media device with the player state its operations fill.
struct Player {
    MediaDevice device;
    PlayerState state;
    CountingLyrics lyrics;
    MediaOps ops{device, state.playback, state.program, lyrics};

    DeviceReply send(const QString& command) { return device.send(command); }
};

} // namespace qub::test
