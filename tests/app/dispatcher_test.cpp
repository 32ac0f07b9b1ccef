/*
 * Tests the dispatcher that runs posted command words against the rows of kCommandTable. A word is
 * posted to the mailbox, and advancing the stepping time lets it be delivered; the dispatcher then
 * walks the table in order, running each row whose word matches and that has an action. The cases
 * pin down several rules: the table's order, exact matching, the last post winning, and that an
 * action changing the word only affects the rows after it. They also cover a failing action ending
 * the walk, nested runs and the number taken from the track word.
 */
#include "common/dispatcher.h"
#include "tests/support/stepping_time.h"

#include <gtest/gtest.h>

namespace {

using qub::CommandWord;

// A mailbox and a dispatcher whose every row records its word when it runs.
struct Fixture {
    // This clock drives the mailbox's timing: a posted word runs only after advance is called,
    // never inside post.
    qub::test::SteppingTime time;
    qub::CommandMailbox mailbox{time};
    qub::Dispatcher dispatcher{mailbox};
    std::vector<CommandWord> ran;

    // Gives every table row a recording action that succeeds, so any row that matches shows up in
    // ran.
    void record_all() {
        for (const auto& row : qub::kCommandTable)
            record(row.id, true);
    }
    // Replaces the action for id. It records the id, runs also (which may post or change the
    // word), then returns result; false ends the current walk.
    void record(CommandWord id, bool result, std::function<void()> also = {}) {
        dispatcher.set_action(id, [this, id, result, also](const QString&) {
            ran.push_back(id);
            if (also)
                also();
            return result;
        });
    }
};

TEST(Dispatcher, EveryWordRunsItsOwnRowOnlyAndTheTableKeepsItsOrder) {
    // The words in table order. Numeric words are matched as exact strings, so "256 " or " 4" are
    // not the same word.
    const std::vector<std::pair<const char*, CommandWord>> words = {
        {"ms3", CommandWord::TrackNumber},
        {"256", CommandWord::NetworkUpdate},
        {"MCI_NEXT", CommandWord::NextTrack},
        {"MCI_BACK", CommandWord::PreviousTrack},
        {"MCI_STOP", CommandWord::Stop},
        {"MCI_PLAY", CommandWord::Play},
        {"GHQ", CommandWord::ShowPlaylist},
        {"32", CommandWord::CommandLineFiles},
        {"16", CommandWord::ExtractZip},
        {"9", CommandWord::LeaveFullScreen},
        {"8", CommandWord::FullScreen},
        {"7", CommandWord::InstallSkin},
        {"6", CommandWord::ApplyPlaylist},
        {"oppfile", CommandWord::OpenFiles},
        {"oppfolder", CommandWord::OpenFolder},
        {"128", CommandWord::SyncClock},
        {"2", CommandWord::SayTime},
        {"3", CommandWord::SayDate},
        {"5", CommandWord::SkinVersion},
        {"4", CommandWord::PlayerVersion},
        {"1", CommandWord::ChangeSkin},
    };
    // Fails on any reordered, added or removed row: the table must have exactly these 21 rows in
    // this order.
    ASSERT_EQ(words.size(), qub::kCommandTable.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(qub::kCommandTable[i].id, words[i].second) << "row " << i;

    Fixture f;
    f.record_all();
    for (const auto& [word, id] : words) {
        f.ran.clear();
        f.mailbox.post(QString::fromLatin1(word));
        f.time.advance(1);
        EXPECT_EQ(f.ran, std::vector<CommandWord>{id}) << word;
    }
}

TEST(Dispatcher, WordsThatMatchNoRowRunNothing) {
    Fixture f;
    f.record_all();
    // Near misses: changed case, stray spaces, a longer or shorter form of a real word, and
    // numbers with no row.
    for (const char* word : {"0", "", "mcI_PLAY", "MS5", "Ms5", "m", "256 ", " 4", "GHQX", "10"}) {
        f.mailbox.post(QString::fromLatin1(word));
        f.time.advance(1);
        EXPECT_TRUE(f.ran.empty()) << '"' << word << '"';
    }
}

TEST(Dispatcher, RunsFromTheEventLoopOnceAndTheLastPostWins) {
    Fixture f;
    f.record_all();
    // Both posts land before delivery, and the mailbox holds one word, so MCI_STOP replaces 4 and
    // only Stop runs.
    f.mailbox.post(QStringLiteral("4"));
    f.mailbox.post(QStringLiteral("MCI_STOP"));
    EXPECT_TRUE(f.ran.empty()) << "a post never runs inside the poster";
    EXPECT_TRUE(f.mailbox.pending());
    f.time.advance(1);
    EXPECT_EQ(f.ran, std::vector<CommandWord>{CommandWord::Stop});
    EXPECT_FALSE(f.mailbox.pending());
    // A long wait after delivery runs nothing more: a delivered word is no longer pending.
    f.time.advance(1000);
    EXPECT_EQ(f.ran.size(), 1u) << "each post runs once";
}

TEST(Dispatcher, ChangedWordMatchesOnlyLaterRowsAndAFailureEndsTheRun) {
    // One scenario: the word posted, the row whose action changes the word, whether that action
    // succeeds, the new word, and the rows expected to run.
    struct Case {
        const char* name;
        const char* posted;
        CommandWord first;
        bool first_succeeds;
        const char* changed_to;
        std::vector<CommandWord> expected;
    };
    const Case cases[] = {
        {"later row matches the new word",
         "GHQ",
         CommandWord::ShowPlaylist,
         true,
         "4",
         {CommandWord::ShowPlaylist, CommandWord::PlayerVersion}},
        {"earlier row is not tested again",
         "4",
         CommandWord::PlayerVersion,
         true,
         "GHQ",
         {CommandWord::PlayerVersion}},
        {"a failing action ends the run",
         "GHQ",
         CommandWord::ShowPlaylist,
         false,
         "4",
         {CommandWord::ShowPlaylist}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.record_all();
        // Overrides the first row's action so that, while it runs, it sets the mailbox word to
        // changed_to. In these cases the walk then tests only the rows after it, and stops if the
        // action returned false.
        f.record(c.first, c.first_succeeds,
                 [&f, &c] { f.mailbox.set_word(QString::fromLatin1(c.changed_to)); });
        f.mailbox.post(QString::fromLatin1(c.posted));
        f.time.advance(1);
        EXPECT_EQ(f.ran, c.expected) << c.name;
        EXPECT_FALSE(f.mailbox.pending()) << c.name << ": changing the word arms nothing";
    }
}

TEST(Dispatcher, RowsWithoutAnActionAreSkipped) {
    Fixture f;
    // Only these two rows get actions; every other row has none and must be passed over.
    f.record(CommandWord::ChangeSkin, true);
    // "GHQ" has no action yet; its action-less row must not stop the later "1" row.
    f.record(CommandWord::PlayerVersion, true, [&f] { f.mailbox.set_word(QStringLiteral("1")); });
    // Posting 4 runs PlayerVersion, which turns the word into 1; the next row, ChangeSkin, then
    // matches it and runs.
    f.mailbox.post(QStringLiteral("4"));
    f.time.advance(1);
    EXPECT_EQ(f.ran,
              (std::vector<CommandWord>{CommandWord::PlayerVersion, CommandWord::ChangeSkin}));
}

TEST(Dispatcher, APostDuringAModalActionRunsInANestedRun) {
    Fixture f;
    f.record_all();
    // The PlayerVersion action posts MCI_PLAY and advances the time itself, as a modal dialog
    // spins the loop, so Play runs inside it before the outer walk goes on.
    f.record(CommandWord::PlayerVersion, true, [&f] {
        f.mailbox.post(QStringLiteral("MCI_PLAY"));
        // A modal box lets the event loop run: the new word runs inside this action.
        f.time.advance(1);
    });
    f.mailbox.post(QStringLiteral("4"));
    f.time.advance(1);
    // The outer run reads the slot afresh: "MCI_PLAY" is earlier in the table, so it does not
    // run again, and "1" does not match.
    EXPECT_EQ(f.ran, (std::vector<CommandWord>{CommandWord::PlayerVersion, CommandWord::Play}));
}

TEST(Dispatcher, TrackWordCarriesTheEntryNumber) {
    // The entry number read from ms words. Halves round to even (2.5 gives 2, 3.5 gives 4) and 2.6
    // rounds up. A space, a minus sign and &H hex are read, digits stop at the first other
    // character, and no digits at all gives 0.
    const std::pair<const char*, qint64> cases[] = {
        {"ms0", 0},      {"ms5", 5},     {"ms", 0},    {"ms12", 12}, {"ms 7", 7},
        {"ms2.5", 2},    {"ms3.5", 4},   {"ms2.6", 3}, {"ms-1", -1}, {"msabc", 0},
        {"ms12abc", 12}, {"ms&H10", 16}, {"ms1e3", 1},
    };
    Fixture f;
    std::vector<qint64> got;
    // Only the TrackNumber row has an action; it stores the number parsed from the word it was
    // handed.
    f.dispatcher.set_action(CommandWord::TrackNumber, [&got](const QString& word) {
        got.push_back(qub::track_number(word));
        return true;
    });
    for (const auto& [word, n] : cases) {
        got.clear();
        f.mailbox.post(QString::fromLatin1(word));
        f.time.advance(1);
        EXPECT_EQ(got, std::vector<qint64>{n}) << word;
    }
}

} // namespace
