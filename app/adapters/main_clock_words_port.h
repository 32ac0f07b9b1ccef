#pragma once

#include "system/options_dialog.h"
#include "time/clock_commands.h"

namespace qub {

// The wall clock and the options' time server box, as the clock words read them.
class MainClockWordsPort final : public ClockWordsPort {
public:
    explicit MainClockWordsPort(const OptionsDialog& options) : options_(options) {}
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    QString time_server() const override { return options_.time_server(); }

private:
    const OptionsDialog& options_;
};

} // namespace qub
