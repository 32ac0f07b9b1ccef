#pragma once

namespace qub {

class Dispatcher;
class Playback;
struct PlaybackState;

// The transport's command words: "MCI_PLAY" (play, or pause while playing), "MCI_STOP" (while
// something is loaded), "MCI_NEXT", "MCI_BACK", "6" (the applied playlist starts over from its
// first entry) and "ms" + n (applied entry n).
void register_playback_commands(Dispatcher& dispatcher, Playback& playback,
                                const PlaybackState& state);

} // namespace qub
