#pragma once

#include "app/core/player_actions.h"
#include "info/cover_art_file.h"
#include "system/mpris.h"

namespace qub {

class CommandMailbox;
class MediaInfo;
class MediaOps;
class SeekBar;
class Transport;
class VolumeControls;
struct PlayerState;

// The player as the desktop's media controls reach it: the mailbox for the transport words,
// the player state and the tag readers for what is shown, the seek bar for jumps, the options
// dialog's volume controls for the volume. The track's picture is handed over as a file in the
// user's cache folder ("QUBmp/art").
class MainMediaControlsPort : public MediaControlsPort {
public:
    struct Parts {
        CommandMailbox& mailbox;
        PlayerState& state;
        Transport& transport;
        MediaInfo& info;
        MediaOps& media;
        SeekBar& seek_bar;
        VolumeControls& volume;
        PlayerActions& player; // raise and quit
    };
    explicit MainMediaControlsPort(Parts parts);

    void post(const QString& word) override;
    PlayState play_state() const override;
    QString current_file() const override;
    QString title() override;
    QString artist() const override;
    QString album() const override;
    int track_number() const override;
    qint64 length_ms() const override;
    QString art_url() override;
    qint64 position_ms() override;
    void seek_to(qint64 ms) override;
    std::optional<double> volume() override;
    bool set_volume(double share) override;
    void raise() override;
    void quit() override;

private:
    Parts parts_;
    CoverArtFile art_;
};

} // namespace qub
