#pragma once

#include "app/settings_file.h"
#include "info/karaoke.h"

class QAction;

namespace qub {

class MediaOps;
class msgboxF;

// What the karaoke reads from the player: the media position, the karaoke options of the
// settings model, the topmost menu item, and the message box it hides.
class MainKaraokeHost final : public KaraokeHost {
public:
    MainKaraokeHost(MediaOps& media, const Settings& settings, const QAction& tune,
                    msgboxF& msgbox)
        : media_(media), settings_(settings), tune_(tune), msgbox_(msgbox) {}

    qint64 position_ms() override;
    bool karaoke_off() const override;
    bool smoothing() const override;
    int speed() const override;
    bool topmost() const override;
    void hide_message_box() override;

private:
    MediaOps& media_;
    const Settings& settings_;
    const QAction& tune_;
    msgboxF& msgbox_;
};

} // namespace qub
