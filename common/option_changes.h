#pragma once

#include "common/player_state.h"

#include <QObject>

namespace qub {

// Writes the options that other parts react to and tells them, once per change: the windows
// staying on top and the karaoke's smoothing. The settings reader and the options dialog write
// these two through here; the other options need no one told and are written in place.
class OptionChanges final : public QObject {
    Q_OBJECT
public:
    explicit OptionChanges(OptionState& options, QObject* parent = nullptr)
        : QObject(parent), options_(options) {}

    void set_always_on_top(bool on);
    void set_smoothing(bool on);

Q_SIGNALS:
    void always_on_top_changed(bool on);
    void smoothing_changed(bool on);

private:
    OptionState& options_;
};

} // namespace qub
