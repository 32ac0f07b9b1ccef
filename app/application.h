#pragma once

#include "app/command_line.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/instance_lock.h"
#include "common/player_state.h"

#include <QObject>

namespace qub {

// The player: owns the player state and the windows, runs the start-up sequence and the
// shutdown. Windows get the state by reference; none of them keeps a copy.
class Application : public QObject {
    Q_OBJECT
public:
    Application(const QString& program_folder, const CommandLine& command_line);

    // The start-up sequence of the main window. Returns false when the instance rule ends this
    // start: another player runs and no files were named (nothing is shown or written then).
    bool start();

    // Ends the program the orderly way; every way of closing comes here.
    void shutdown();

    PlayerState& state() { return state_; }
    Form1& form1() { return form1_; }
    Form2& form2() { return form2_; }

private:
    void finish_loading();

    PlayerState state_;
    InstanceLock instance_lock_;
    Form1 form1_;
    Form2 form2_;
    bool shutting_down_ = false;
};

} // namespace qub
