/*
 * Holds the last posted word and calls the handler through a one-shot timer made by the
 * TimeSource, about a millisecond after each post.
 */
#include "common/command_mailbox.h"

namespace qub {

namespace {
constexpr int kDeferralMs = 1;
} // namespace

CommandMailbox::CommandMailbox(TimeSource& time) : deferral_(time.make_timer()) {}

void CommandMailbox::post(const QString& word) {
    word_ = word;
    deferral_->start_once(kDeferralMs);
}

const QString& CommandMailbox::take() {
    deferral_->stop();
    return word_;
}

void CommandMailbox::set_handler(std::function<void()> handler) {
    deferral_->set_callback(std::move(handler));
}

} // namespace qub
