#pragma once

#include "common/file_places.h"

#include <QString>
#include <array>
#include <functional>

namespace qub {

// The steps of closing the main window, in their order: first the query handler (it never
// refuses the close), then the unload handler.
enum class ShutdownStep {
    // query
    NormalPriority, // process priority class back to normal
    LetEventsRun,   // pending events run once, then a wait of 1 ms
    RemoveTooltips, // remove the tooltips, release the tooltip maker
    // unload
    CloseMedia,         // media_close, hide the lyrics window
    DeleteScratchFiles, // mvwin.dat, temp.dat
    WriteSettings,      // config.ini
    WritePlaylist,      // default.m3u
    RestoreMixer,       // give the audio devices their volumes from the start
    CloseMixer,
    RemoveTrayIcon,
    EndProgram, // every window closes; no further handler runs
};

inline constexpr std::size_t kShutdownStepCount =
    static_cast<std::size_t>(ShutdownStep::EndProgram) + 1;

// The one shutdown, whatever asked for it: the exit button, "終了(&E)", the command word "256",
// the window manager's close, SIGTERM or the end of the session. Each subsystem registers its
// step; a step that is not registered is skipped, and a step handles its own failure, so the
// ones after it always run.
class Shutdown {
public:
    void set_step(ShutdownStep step, std::function<void()> action);

    // Runs every registered step in order, once: later requests do nothing.
    void run();
    bool started() const { return started_; }

private:
    std::array<std::function<void()>, kShutdownStepCount> steps_;
    bool started_ = false;
};

// Deletes the scratch files mvwin.dat and temp.dat from where places keeps them.
void delete_scratch_files(const FilePlaces& places);

} // namespace qub
