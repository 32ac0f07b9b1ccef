#pragma once

#include "time/clock_commands.h"

#include <QDateTime>

namespace qub {

// The wall clock, as the clock words read it.
class MainClockWordsPort final : public ClockWordsPort {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace qub
