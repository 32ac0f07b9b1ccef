#pragma once

#include "common/player_state.h"

#include <QString>

namespace qub {

// The priority classes of the priority menu ("高い", "通常", "低い").
inline constexpr int kHighPriorityClass = 128;
inline constexpr int kNormalPriorityClass = 32;
inline constexpr int kIdlePriorityClass = 64;

// The nice value that stands for each priority class: -10, 0 and 19.
int nice_for_class(int priority_class);

// What the system lets a process do with its nice value. A process may always raise its nice
// value (lower its priority); lowering it again needs CAP_SYS_NICE, or an RLIMIT_NICE whose soft
// limit reaches 20 - the new value.
struct NiceRights {
    int nice = 0;
    int lowest_allowed = 20; // the lowest nice value RLIMIT_NICE allows (20 - the soft limit)
    bool capable = false;    // holds CAP_SYS_NICE
};

// This process's rights now.
NiceRights nice_rights();

// Why the system refuses the class to a process with these rights, in the user's words; "" when
// it allows it.
QString priority_refusal(int priority_class, const NiceRights& rights);

// Gives the player's process, all its threads, the nice value of a priority class. Returns false
// when the system refuses.
bool set_priority_class(int priority_class);

// Puts the player's process back to normal priority (nice 0). Returns false when the system
// refuses.
bool set_normal_priority();

// The process's priority as the priority choice changes it. ProcessNice is the real one.
class NicePort {
public:
    virtual ~NicePort() = default;
    virtual NiceRights rights() const = 0;
    virtual bool set_class(int priority_class) = 0;
};

class ProcessNice final : public NicePort {
public:
    NiceRights rights() const override { return nice_rights(); }
    bool set_class(int priority_class) override { return set_priority_class(priority_class); }
};

// The choice of the priority menu, kept in the options record (`priority_class`) and saved with
// the options, so a run starts at the class chosen last. A class the system refuses is not
// taken, with one exception: "通常" after "低い", which needs the right to raise priority again,
// is taken for the next start (where the process begins at normal) while this run stays low.
class PriorityChoice {
public:
    PriorityChoice(OptionState& options, NicePort& process);

    enum class Result { Applied, FromNextStart, Refused };
    struct Outcome {
        Result result = Result::Applied;
        QString message; // why, for FromNextStart and Refused
    };

    // Start-up: the saved class is given to the process; one the system refuses falls back to
    // normal, which the record then holds.
    void apply_saved();
    // The user picked a class in the menu.
    Outcome choose(int priority_class);
    // What the menu says of a class before it is chosen: whether it is offered, and why not, or
    // what choosing it will do when that is not simply the class at once ("" then).
    struct Offer {
        bool offered = true;
        QString note;
    };
    Offer offer(int priority_class) const;
    int chosen() const { return options_.priority_class; }

private:
    OptionState& options_;
    NicePort& process_;
};

} // namespace qub
