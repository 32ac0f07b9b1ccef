#pragma once

#include "info/karaoke.h"
#include "info/position_estimate.h"

namespace qub {

class MediaOps;
class MessageBox;
struct PlayerState;

// What the karaoke reads from the player: the media position (estimated between device
// readings), the karaoke and always-on-top options, and the message box it hides.
class MainKaraokePort final : public KaraokePort, private PositionDevice {
public:
    MainKaraokePort(MediaOps& media, const PlayerState& state, TimeSource& time,
                    MessageBox& message_box);

    qint64 position_ms() override;
    bool karaoke_off() const override;
    bool smoothing() const override;
    int speed() const override;
    bool topmost() const override;
    void hide_message_box() override;

private:
    qint64 read_position() override;
    quint64 commands() const override;
    qint64 track_length() const override;

    MediaOps& media_;
    const PlayerState& state_;
    PositionEstimate position_;
    MessageBox& message_box_;
};

} // namespace qub
