#pragma once

#include "app/input/main_input.h"

namespace qub {

class PlayerCore;

// The transport's buttons as the player core's parts that answer them: play, pause and stop
// to the transport, next, previous and repeat to the track changes, rewind and fast forward to
// the seek bar. It only keeps the core's reference, so it may be built before the core.
class MainTransportButtonsPort final : public TransportButtonsPort {
public:
    explicit MainTransportButtonsPort(PlayerCore& core) : core_(core) {}

    void press(Button button, Qt::MouseButton mouse) override;
    void release(Button button, Qt::MouseButton mouse) override;

private:
    void handle(Button button, bool pressed, Qt::MouseButton mouse);

    PlayerCore& core_;
};

} // namespace qub
