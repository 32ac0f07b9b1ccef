#pragma once

#include <QDateTime>
#include <QString>

namespace qub {

class ClockSync;
class Dispatcher;
class FaceAnimator;
class SpeechWriter;
struct OptionState;
struct SkinState;

// What the clock words read besides the options and the skin's texts.
class ClockWordsPort {
public:
    virtual ~ClockWordsPort() = default;
    virtual QDateTime now() const = 0; // the local wall-clock time
};

// "2" and "3": the character tells the time or the date with the skin's texts and face;
// "128": it names the time server of the options and the clock is set from it.
void register_clock_commands(Dispatcher& dispatcher, const OptionState& options,
                             const SkinState& skin, FaceAnimator& face, SpeechWriter& speech,
                             ClockSync& sync, const ClockWordsPort& host);

} // namespace qub
