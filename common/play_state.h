#pragma once

namespace qub {

// Where the transport stands. Resume marks a track that played while a skin was loaded: play
// then goes on with it under the new skin's face and line instead of starting it again.
enum class PlayState { Stopped, Playing, Paused, Resume };

// A track is under way: the bar, the knob and the pause and stop buttons act.
inline bool playing_or_paused(PlayState state) {
    return state == PlayState::Playing || state == PlayState::Paused;
}

} // namespace qub
