#pragma once

#include "system/form4.h"
#include "time/clock_commands.h"

namespace qub {

// The wall clock and the options' time server box, as the clock words read them.
class MainClockHost final : public ClockWordsHost {
public:
    explicit MainClockHost(const Form4& options) : options_(options) {}
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    QString time_server() const override { return options_.time_server(); }

private:
    const Form4& options_;
};

} // namespace qub
