#pragma once

#include "common/time_source.h"

#include <QString>
#include <functional>
#include <memory>

namespace qub {

// The one-slot command mailbox. A poster writes a command word and arms a one-shot deferral;
// about a millisecond later, back in the event loop, the deferral calls the handler (the
// dispatcher). A second post before then replaces the first word: there is no queue. The slot
// keeps its word after a run, as the caption it stands for did; "0" is the idle word.
class CommandMailbox {
public:
    explicit CommandMailbox(TimeSource& time);

    // Sets the word and arms the deferral.
    void post(const QString& word);

    // The word in the slot, read afresh by every dispatcher test.
    const QString& word() const { return word_; }

    // Changes the word without arming the deferral (an action may reset it to "0").
    void set_word(const QString& word) { word_ = word; }

    bool pending() const { return deferral_->is_active(); }

    // Switches the deferral off, so each post runs once, and returns the word.
    const QString& take();

    // What runs when the deferral is due.
    void set_handler(std::function<void()> handler);

private:
    QString word_ = QStringLiteral("0");
    std::unique_ptr<Timer> deferral_;
};

} // namespace qub
