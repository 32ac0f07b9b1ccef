#pragma once

#include "info/karaoke.h"

class QAction;

namespace qub {

class Form4;
class MediaOps;
class msgboxF;

// What the karaoke reads from the player: the media position, the karaoke options of the
// options dialog, the topmost menu item, and the message box it hides.
class MainKaraokeHost final : public KaraokeHost {
public:
    MainKaraokeHost(MediaOps& media, const Form4& options, const QAction& tune, msgboxF& msgbox)
        : media_(media), options_(options), tune_(tune), msgbox_(msgbox) {}

    qint64 position_ms() override;
    bool karaoke_off() const override;
    bool smoothing() const override;
    int speed() const override;
    bool topmost() const override;
    void hide_message_box() override;

private:
    MediaOps& media_;
    const Form4& options_;
    const QAction& tune_;
    msgboxF& msgbox_;
};

} // namespace qub
