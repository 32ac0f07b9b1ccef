#pragma once

#include "common/play_state.h"

#include <optional>

// Which applied entry the next and previous buttons and the end of a track lead to. Pure
// decisions over the player state; the transport performs the track change.
namespace qub {

enum class RepeatMode { Normal = 0, OneTrack = 2, AllTracks = 4 }; // values = `repeat index`

struct NavigationState {
    PlayState play_state = PlayState::Stopped;
    int playlist_last_index = 0;
    int applied_count = 0; // entries in the applied list
    int current_index = 0;
};

// The `current index` the next button's release moves to (the command words "MCI_NEXT" and
// "ms" use it too), or nullopt when the button does not act: not stopped, playing or paused;
// a `playlist last index` of 0; an empty applied list; or a `current index` past the last.
// The press shows its pressed picture under the same conditions.
std::optional<int> next_track(const NavigationState& state);

// The same for the previous button ("MCI_BACK"); it needs a `current index` of at least 0.
std::optional<int> previous_track(const NavigationState& state);

// What the play timer does when the position reaches the track length.
struct EndOfTrack {
    enum class Step {
        Next,        // the next button's release
        NextAndStop, // the next button's release, then the stop button's release
        Restart,     // rewind and play the same track again, nothing else changes
        Advance,     // load and play applied entry `index` (all-tracks repeat)
    };
    Step step = Step::Next;
    int index = 0; // for Advance
    bool operator==(const EndOfTrack&) const = default;
};

// applied_first_empty: the applied list's entry 0 is empty (no playlist).
EndOfTrack end_of_track(RepeatMode mode, int current_index, int playlist_last_index,
                        bool applied_first_empty);

} // namespace qub
