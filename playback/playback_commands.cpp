/*
 * Binds the transport's command words to the track changes and the transport; each action stands
 * in for a left-button release and always reports the word as handled.
 */
#include "playback/playback_commands.h"

#include "common/dispatcher.h"
#include "common/player_state.h"
#include "playback/playback.h"

namespace qub {

void register_playback_commands(Dispatcher& dispatcher, Playback& playback,
                                const PlaybackState& state) {
    Transport& transport = playback.transport();
    TrackChange& tracks = playback.tracks();
    // The actions keep references, so the playback object and the state must outlive the
    // dispatcher's actions.
    dispatcher.set_action(CommandWord::ApplyPlaylist, [&tracks](const QString&) {
        tracks.restart_from_applied();
        return true;
    });
    // The number counts from one; play_entry stores n minus one as the index and loads it through
    // the next release.
    dispatcher.set_action(CommandWord::TrackNumber, [&tracks](const QString& word) {
        tracks.play_entry(track_number(word));
        return true;
    });
    dispatcher.set_action(CommandWord::NextTrack, [&tracks](const QString&) {
        tracks.next_release(Qt::LeftButton);
        return true;
    });
    dispatcher.set_action(CommandWord::PreviousTrack, [&tracks](const QString&) {
        tracks.previous_release(Qt::LeftButton);
        return true;
    });
    dispatcher.set_action(CommandWord::Stop, [&transport, &state](const QString&) {
        if (state.play_state != PlayState::Stopped)
            transport.stop_release(Qt::LeftButton);
        return true;
    });
    // From paused or stopped this plays.
    dispatcher.set_action(CommandWord::Play, [&transport, &state](const QString&) {
        if (state.play_state == PlayState::Playing)
            transport.pause_release(Qt::LeftButton);
        else
            transport.play_release(Qt::LeftButton);
        return true;
    });
}

} // namespace qub
