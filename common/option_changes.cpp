/*
 * Each setter writes its option and emits its signal only when the value differs, so repeating a
 * value stays silent.
 */
#include "common/option_changes.h"

namespace qub {

void OptionChanges::set_always_on_top(bool on) {
    if (options_.always_on_top == on)
        return;
    options_.always_on_top = on;
    Q_EMIT always_on_top_changed(on);
}

void OptionChanges::set_smoothing(bool on) {
    if (options_.smoothing == on)
        return;
    options_.smoothing = on;
    Q_EMIT smoothing_changed(on);
}

} // namespace qub
