#pragma once

#include "common/file_places.h"

namespace qub {

// The steps of closing the player, in the order Shutdown runs them. Each step handles its own
// failure, so the ones after it always run.
class ShutdownSteps {
public:
    virtual ~ShutdownSteps() = default;
    virtual void normal_priority() = 0;      // the process priority back to normal
    virtual void let_events_run() = 0;       // pending events run once, then a wait of 1 ms
    virtual void close_media() = 0;          // the media closes, the lyrics window hides
    virtual void delete_scratch_files() = 0; // mvwin.dat, temp.dat
    virtual void write_settings() = 0;       // config.ini and options.ini
    virtual void write_playlist() = 0;       // default.m3u
    virtual void restore_mixer() = 0;        // the audio devices get back their start volumes
    virtual void close_mixer() = 0;
    virtual void remove_tray_icon() = 0;
    virtual void end_program() = 0; // every window closes and the event loop ends
};

// The one shutdown, whatever asked for it: the exit button, "終了(&E)", the command word "256",
// the window manager's close, SIGTERM or the end of the session. The first request runs every
// step; later ones do nothing.
class Shutdown {
public:
    explicit Shutdown(ShutdownSteps& steps) : steps_(steps) {}

    void run();
    bool started() const { return started_; }

private:
    ShutdownSteps& steps_;
    bool started_ = false;
};

// Deletes the scratch files mvwin.dat and temp.dat from where places keeps them.
void delete_scratch_files(const FilePlaces& places);

} // namespace qub
