#include "app/karaoke_host.h"

#include "app/msgbox.h"
#include "playback/media_ops.h"
#include "system/form4.h"

#include <QAction>
#include <algorithm>

namespace qub {

qint64 MainKaraokeHost::position_ms() {
    return media_.media_position();
}

bool MainKaraokeHost::karaoke_off() const {
    return options_.checked(Form4::Check11);
}

bool MainKaraokeHost::smoothing() const {
    return options_.checked(Form4::Check9);
}

int MainKaraokeHost::speed() const {
    return std::clamp(options_.karaoke_speed(), 100, 200);
}

bool MainKaraokeHost::topmost() const {
    return tune_.isChecked();
}

void MainKaraokeHost::hide_message_box() {
    msgbox_.hide();
}

} // namespace qub
