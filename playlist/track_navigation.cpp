/*
 * Decides, from a snapshot of the player state, which applied entry the next and previous buttons
 * and the end of a track lead to; nothing here changes the state.
 */
#include "playlist/track_navigation.h"

namespace qub {

namespace {

bool track_buttons_act(const NavigationState& state) {
    // Not while a skin load's resume is pending.
    return state.play_state != PlayState::Resume && state.playlist_last_index != 0 &&
           state.applied_count >= 1;
}

} // namespace

std::optional<int> next_track(const NavigationState& state) {
    if (!track_buttons_act(state) || state.playlist_last_index < state.current_index)
        return std::nullopt;
    // Wraps at the last entry: with a last index of 3, current 3 gives 0 and current 1 gives 2.
    return state.current_index == state.playlist_last_index ? 0 : state.current_index + 1;
}

std::optional<int> previous_track(const NavigationState& state) {
    if (!track_buttons_act(state) || state.current_index < 0)
        return std::nullopt;
    // Wrapping back from entry 0 uses the applied count: with 4 entries, current 0 gives 3.
    return state.current_index == 0 ? state.applied_count - 1 : state.current_index - 1;
}

EndOfTrack end_of_track(RepeatMode mode, int current_index, int playlist_last_index,
                        bool applied_first_empty) {
    using Step = EndOfTrack::Step;
    switch (mode) {
    case RepeatMode::Normal:
        return {current_index != playlist_last_index ? Step::Next : Step::NextAndStop, 0};
    case RepeatMode::OneTrack:
        return {Step::Restart, 0};
    case RepeatMode::AllTracks:
        break;
    }
    if (applied_first_empty)
        return {Step::Restart, 0};
    const int next = current_index + 1;
    // With a last index of 3, current 3 advances to 0.
    return {Step::Advance, next > playlist_last_index ? 0 : next};
}

} // namespace qub
