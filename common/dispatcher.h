#pragma once

#include "common/command_mailbox.h"

#include <QString>
#include <QStringView>
#include <array>
#include <functional>

namespace qub {

// Every command word, in the order in which the dispatcher tests them.
enum class CommandWord {
    TrackNumber,      // "ms" + n: play applied entry n
    NetworkUpdate,    // "256": start the updater, then close the player
    NextTrack,        // "MCI_NEXT"
    PreviousTrack,    // "MCI_BACK"
    Stop,             // "MCI_STOP"
    Play,             // "MCI_PLAY"
    ShowPlaylist,     // "GHQ"
    CommandLineFiles, // "32"
    ExtractZip,       // "16"
    LeaveFullScreen,  // "9"
    FullScreen,       // "8"
    InstallSkin,      // "7"
    ApplyPlaylist,    // "6"
    OpenFiles,        // "oppfile"
    OpenFolder,       // "oppfolder"
    SyncClock,        // "128"
    SayTime,          // "2"
    SayDate,          // "3"
    SkinVersion,      // "5"
    PlayerVersion,    // "4"
    ChangeSkin,       // "1"
};

struct CommandRow {
    CommandWord id;
    const char16_t* text;
    bool prefix; // true: the word only has to start with the text
};

inline constexpr std::array<CommandRow, 21> kCommandTable = {{
    {CommandWord::TrackNumber, u"ms", true},
    {CommandWord::NetworkUpdate, u"256", false},
    {CommandWord::NextTrack, u"MCI_NEXT", false},
    {CommandWord::PreviousTrack, u"MCI_BACK", false},
    {CommandWord::Stop, u"MCI_STOP", false},
    {CommandWord::Play, u"MCI_PLAY", false},
    {CommandWord::ShowPlaylist, u"GHQ", false},
    {CommandWord::CommandLineFiles, u"32", false},
    {CommandWord::ExtractZip, u"16", false},
    {CommandWord::LeaveFullScreen, u"9", false},
    {CommandWord::FullScreen, u"8", false},
    {CommandWord::InstallSkin, u"7", false},
    {CommandWord::ApplyPlaylist, u"6", false},
    {CommandWord::OpenFiles, u"oppfile", false},
    {CommandWord::OpenFolder, u"oppfolder", false},
    {CommandWord::SyncClock, u"128", false},
    {CommandWord::SayTime, u"2", false},
    {CommandWord::SayDate, u"3", false},
    {CommandWord::SkinVersion, u"5", false},
    {CommandWord::PlayerVersion, u"4", false},
    {CommandWord::ChangeSkin, u"1", false},
}};

// Whether a word matches a row: exactly (case matters), or by its start for the prefix row.
bool command_matches(const CommandRow& row, QStringView word);

// The entry number n of an "ms" word: the number at the start of the text after "ms", made whole
// by the nearest-integer rule ("ms5" -> 5, "ms2.5" -> 2, "ms" -> 0).
qint64 track_number(QStringView word);

// Runs the mailbox's word against the command table. Each subsystem registers the actions it
// owns; a row without an action is skipped, so words whose owner is not built do nothing.
class Dispatcher {
public:
    // An action gets the word that matched and returns false when it failed (a cancelled
    // dialog, for instance); a failure ends the run.
    using Action = std::function<bool(const QString& word)>;

    // Becomes the mailbox's handler. The mailbox must outlive the dispatcher.
    explicit Dispatcher(CommandMailbox& mailbox);

    void set_action(CommandWord word, Action action);

    // Whether some row that the word matches has an action (menus disable the others).
    bool handles(QStringView word) const;

    // One run: switch the deferral off, then test every row in order, reading the slot afresh
    // for each, so an action that changes the word can make a later row match. May be entered
    // again from an action that lets the event loop run.
    void run();

private:
    CommandMailbox& mailbox_;
    std::array<Action, kCommandTable.size()> actions_;
};

} // namespace qub
