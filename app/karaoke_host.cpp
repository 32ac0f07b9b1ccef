#include "app/karaoke_host.h"

#include "app/msgbox.h"
#include "playback/media_ops.h"

#include <QAction>
#include <algorithm>

namespace qub {

qint64 MainKaraokeHost::position_ms() {
    return media_.media_position();
}

bool MainKaraokeHost::karaoke_off() const {
    return settings_.value(kKaraokeOffLine) != 0;
}

bool MainKaraokeHost::smoothing() const {
    return settings_.value(kSmoothingLine) != 0;
}

int MainKaraokeHost::speed() const {
    return std::clamp(settings_.value(kKaraokeSpeedLine), 100, 200);
}

bool MainKaraokeHost::topmost() const {
    return tune_.isChecked();
}

void MainKaraokeHost::hide_message_box() {
    msgbox_.hide();
}

} // namespace qub
