#include "common/dispatcher.h"

#include "common/numbers.h"

namespace qub {

namespace {
constexpr QStringView kTrackPrefix = u"ms";

// Actions are kept by word, so the table must list the words in the order of their enumerators.
static_assert([] {
    for (std::size_t i = 0; i < kCommandTable.size(); ++i) {
        if (static_cast<std::size_t>(kCommandTable[i].id) != i)
            return false;
    }
    return true;
}());
} // namespace

bool command_matches(const CommandRow& row, QStringView word) {
    const QStringView text(row.text);
    return row.prefix ? word.startsWith(text) : word == text;
}

qint64 track_number(QStringView word) {
    return whole_number(word.mid(kTrackPrefix.size()));
}

Dispatcher::Dispatcher(CommandMailbox& mailbox) : mailbox_(mailbox) {
    mailbox_.set_handler([this] { run(); });
}

void Dispatcher::set_action(CommandWord word, Action action) {
    actions_[static_cast<std::size_t>(word)] = std::move(action);
}

bool Dispatcher::handles(QStringView word) const {
    for (const CommandRow& row : kCommandTable) {
        if (command_matches(row, word) && actions_[static_cast<std::size_t>(row.id)])
            return true;
    }
    return false;
}

void Dispatcher::run() {
    mailbox_.take();
    for (const CommandRow& row : kCommandTable) {
        // A copy: the action may post or change the word while it runs.
        const QString word = mailbox_.word();
        if (!command_matches(row, word))
            continue;
        const Action& action = actions_[static_cast<std::size_t>(row.id)];
        if (action && !action(word))
            return;
    }
}

} // namespace qub
