#pragma once

#include "info/karaoke.h"
#include "info/position_estimate.h"

class QAction;

namespace qub {

class Form4;
class MediaOps;
class msgboxF;
struct PlayerState;

// What the karaoke reads from the player: the media position (estimated between device
// readings), the karaoke options of the options dialog, the topmost menu item, and the message
// box it hides.
class MainKaraokeHost final : public KaraokeHost, private PositionDevice {
public:
    MainKaraokeHost(MediaOps& media, const PlayerState& state, TimeSource& time,
                    const Form4& options, const QAction& tune, msgboxF& msgbox);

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
    const Form4& options_;
    const QAction& tune_;
    msgboxF& msgbox_;
};

} // namespace qub
