#pragma once

#include "playback/seek_bar.h"
#include "playback/track_change.h"
#include "playback/transport.h"

namespace qub {

class PlaylistStore;
class RepeatControls;

// The transport, the track changes and the seek bar, built together. The transport reaches the
// two parts built after it (the knob's place, a load's reset of the bar, the end of a track)
// through this owner, which forwards to them once all three exist.
class Playback final : private SeekBarPort, private TrackEnd {
public:
    struct Views {
        TransportView& transport;
        TrackButtonsView& tracks;
        SeekBarView& seek_bar;
    };
    Playback(MediaOps& ops, const TransportState& state, TimeSource& time, const Views& views,
             const PlayerPorts& ports, PlaylistStore& playlist, RepeatControls& repeat);
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    Transport& transport() { return transport_; }
    TrackChange& tracks() { return tracks_; }
    SeekBar& seek_bar() { return seek_bar_; }

private:
    void reset() override;
    void move_knob(qint64 position) override;
    void end_of_track() override;

    Transport transport_;
    TrackChange tracks_;
    SeekBar seek_bar_;
};

} // namespace qub
