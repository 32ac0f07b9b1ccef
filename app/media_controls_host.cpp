/*
 * Lets the media controls read the player's state and drive it. Commands go as words to the
 * mailbox, seeking goes through the seek bar, and raising and quitting go to the player's
 * come_forward and shutdown.
 */
#include "app/media_controls_host.h"

#include "common/command_mailbox.h"
#include "common/player_state.h"
#include "info/media_info.h"
#include "playback/media_ops.h"
#include "playback/seek_bar.h"
#include "playback/transport.h"

namespace qub {

void MainMediaControlsHost::post(const QString& word) {
    parts_.mailbox.post(word);
}

PlayState MainMediaControlsHost::play_state() const {
    return parts_.state.playback.play_state;
}

QString MainMediaControlsHost::current_file() const {
    return parts_.state.playback.current_file;
}

QString MainMediaControlsHost::title() {
    return parts_.transport.title();
}

QString MainMediaControlsHost::artist() const {
    return parts_.info.box(MediaInfo::Artist).text;
}

// The length comes from the player state, not from the media.
qint64 MainMediaControlsHost::length_ms() const {
    return parts_.state.playback.track_length;
}

qint64 MainMediaControlsHost::position_ms() {
    // With no file loaded, the position is 0 and the media is not asked.
    return parts_.state.playback.current_file.isEmpty() ? 0 : parts_.media.media_position();
}

void MainMediaControlsHost::seek_to(qint64 ms) {
    parts_.seek_bar.seek_to(ms);
}

void MainMediaControlsHost::raise() {
    parts_.player.come_forward();
}

void MainMediaControlsHost::quit() {
    parts_.player.shutdown();
}

} // namespace qub
