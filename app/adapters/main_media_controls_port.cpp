/*
 * Answers the desktop media controls by handing each request to one of the parts it holds.
 * Transport words go to the mailbox. Tag fields come from the tag reader, and length and position
 * come from the player state and the media. Seeks go to the seek bar, volume to the volume
 * controls, and raise and quit to the player actions. The track's picture becomes a URL through a
 * CoverArtFile rooted in the user's cache folder.
 */
#include "app/adapters/main_media_controls_port.h"

#include "common/command_mailbox.h"
#include "common/player_state.h"
#include "info/media_info.h"
#include "playback/media_ops.h"
#include "playback/seek_bar.h"
#include "playback/transport.h"
#include "system/volume_controls.h"

#include <QStandardPaths>

namespace qub {

MainMediaControlsPort::MainMediaControlsPort(Parts parts)
    : parts_(std::move(parts)),
      art_(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/QUBmp/art") {
}

void MainMediaControlsPort::post(const QString& word) {
    parts_.mailbox.post(word);
}

PlayState MainMediaControlsPort::play_state() const {
    return parts_.state.playback.play_state;
}

QString MainMediaControlsPort::current_file() const {
    return parts_.state.playback.current_file;
}

QString MainMediaControlsPort::title() {
    return parts_.transport.title();
}

QString MainMediaControlsPort::artist() const {
    return parts_.info.tags()[TagField::Artist].text;
}

QString MainMediaControlsPort::album() const {
    return parts_.info.tags()[TagField::Album].text;
}

int MainMediaControlsPort::track_number() const {
    // toInt gives 0 for an empty or non-numeric tag, so a track tag of "3/12" reads as 0.
    return parts_.info.tags()[TagField::Track].text.toInt();
}

QString MainMediaControlsPort::art_url() {
    return art_.url_for(parts_.info.tags().picture);
}

qint64 MainMediaControlsPort::length_ms() const {
    return parts_.state.playback.track_length;
}

qint64 MainMediaControlsPort::position_ms() {
    // With no current file the position is 0, and the media is not asked.
    return parts_.state.playback.current_file.isEmpty() ? 0 : parts_.media.media_position();
}

void MainMediaControlsPort::seek_to(qint64 ms) {
    parts_.seek_bar.seek_to(ms);
}

std::optional<double> MainMediaControlsPort::volume() {
    return parts_.volume.volume_share();
}

bool MainMediaControlsPort::set_volume(double share) {
    return parts_.volume.set_volume_share(share);
}

void MainMediaControlsPort::raise() {
    parts_.player.come_forward();
}

void MainMediaControlsPort::quit() {
    parts_.player.shutdown();
}

} // namespace qub
