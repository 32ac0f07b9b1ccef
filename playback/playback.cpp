/*
 * Builds the transport, track changes and seek bar in member order, and hands the transport's
 * later calls on to the two built after it.
 */
#include "playback/playback.h"

namespace qub {

// The transport gets this object twice, before the other members exist, so it must not call
// through it while being built.
Playback::Playback(MediaOps& ops, const TransportState& state, TimeSource& time, const Views& views,
                   const PlayerPorts& ports, PlaylistStore& playlist, RepeatControls& repeat)
    : transport_(ops, state, views.transport, time, ports, *this, *this),
      tracks_(ops, state.playback, transport_, playlist, repeat, views.tracks),
      seek_bar_(ops, state.playback, state.info, ports.lyrics, tracks_, views.seek_bar, time) {}

void Playback::reset() {
    seek_bar_.reset();
}

void Playback::move_knob(qint64 position) {
    seek_bar_.move_knob(position);
}

void Playback::end_of_track() {
    tracks_.end_of_track();
}

} // namespace qub
