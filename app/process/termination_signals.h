#pragma once

#include <functional>

class QObject;

namespace qub {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the UI thread (through a self-pipe), so a
// request to end from outside runs the same shutdown as closing the window.
void on_termination_signal(QObject* context, std::function<void()> handler);

} // namespace qub
