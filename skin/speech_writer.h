#pragma once

#include "common/player_state.h"
#include "common/time_source.h"

#include <memory>

namespace qub {

// Where the speech is drawn (the main window's speech area).
class SpeechView {
public:
    virtual ~SpeechView() = default;
    virtual void show_speech(const QString& shown) = 0;
};

// What else the writer asks of the player.
class SpeechPort {
public:
    virtual ~SpeechPort() = default;
    virtual bool instant() const = 0;  // the option "文章を一瞬で表示する"
    virtual void delete_scratch() = 0; // deletes temp.dat, the scratch copy of a failed load
};

// The writer `write_line`: shows the speech text of the player state one more character per step.
// It re-reads the speech text and position at every step, so whoever sets them (speak, the
// time announcement, another window) is picked up at the next step; at most one writer runs.
class SpeechWriter {
public:
    static constexpr int kStepMs = 40; // between two characters

    // skin: while its error line is said, the scratch copy of the failed load is kept.
    SpeechWriter(SpeechState& speech, const SkinState& skin, TimeSource& time, SpeechView& view,
                 SpeechPort& port);

    // The one way to make the character talk: new text from its first character.
    void speak(const QString& text);
    // Sets the line the next write_line says from its first character, without saying it now.
    void prepare(const QString& text);
    // Runs the writer on the current speech text and position unless it runs already.
    void write_line();

private:
    void step();

    SpeechState& speech_;
    const SkinState& skin_;
    SpeechView& view_;
    SpeechPort& port_;
    std::unique_ptr<Timer> timer_;
};

} // namespace qub
