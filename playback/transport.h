#pragma once

#include "common/player_state.h"
#include "playback/player_ports.h"

#include <QString>
#include <memory>
#include <qnamespace.h>

namespace qub {

class MediaOps;
class Timer;
class TimeSource;

// What the transport changes in the main window. MainWindow implements it.
class TransportView {
public:
    enum class Button { Play, Pause, Stop, Next };
    virtual ~TransportView() = default;
    virtual void show_button_picture(Button button, int index) = 0; // 0 normal, 1 pressed
    virtual void set_time_display(const QString& text) = 0;
    virtual void set_speech_label(const QString& text) = 0;
    virtual void clear_face() = 0;               // the face shows nothing
    virtual void show_seek_knob(bool shown) = 0; // knob shown and bar enabled, or neither
};

// A skin's face and line for a transport event ("#play", "#pause", "#stop", "#error"); each
// event is its index in the skin's tables.
enum class TransportEvent {
    Error = kEventError,
    Play = kEventPlay,
    Pause = kEventPause,
    Stop = kEventStop,
};
struct EventLine {
    QString face;
    QString text;
};

// The seek bar as the loads and the play timer move it.
class SeekBarPort {
public:
    virtual ~SeekBarPort() = default;
    // Knob at the left end, the scale set for the track length (pixels when it is 0).
    virtual void reset() = 0;
    virtual void move_knob(qint64 position) = 0;
};

// Where the play timer reports that the position has reached the track length.
class TrackEnd {
public:
    virtual ~TrackEnd() = default;
    virtual void end_of_track() = 0;
};

// The records the transport touches.
struct TransportState {
    PlaybackState& playback;
    TrackInfoState& info;     // the MIDI title, found for the title line
    const SkinState& skin;    // the event faces and lines, the time display's style
    const FilePlaces& places; // where a retried load's temporary file lies
};

// Loading and the play, pause and stop buttons: `load_current_file`, `on_load_failed`, the press
// and release handlers and the play timer. Widget-free; the window forwards its events here, and
// the rest of the player is reached through the ports.
// Every handler re-reads the player state, since handlers of the same window interleave.
class Transport {
public:
    Transport(MediaOps& ops, const TransportState& state, TransportView& view, TimeSource& time,
              const PlayerPorts& ports, SeekBarPort& seek_bar, TrackEnd& track_end);
    ~Transport();

    void load_current_file();
    void on_load_failed();

    // Only the left button acts. Mailbox words, letter keys and the end of a track call the
    // release handlers as a left-button release.
    void play_press(Qt::MouseButton button);
    void play_release(Qt::MouseButton button);
    void pause_press(Qt::MouseButton button);
    void pause_release(Qt::MouseButton button);
    void stop_press(Qt::MouseButton button);
    void stop_release(Qt::MouseButton button);

    // The current track's title: its tag title, else its MIDI title, else its file name.
    QString title();

    // The play timer: enabled while a track is loaded for playing (track changes enable
    // and disable it too). Rather than polling at a fixed rate, each tick schedules the next one
    // for when something visible can change: the next whole second of the time display or the
    // end of the track, and at least every kMaxTickMs for the seek knob. The display then turns
    // on the second and the end is found at once, with a few wake-ups a second.
    void enable_play_timer();
    void disable_play_timer();
    bool play_timer_enabled() const { return play_timer_on_; }
    void play_timer_tick();

    static constexpr int kMinTickMs = 10;
    static constexpr int kMaxTickMs = 250;
    // The wait after a tick at position ms of a track of length ms.
    static int next_tick_ms(qint64 position, qint64 length);

    // The skin's face and line for an event, from the player state.
    EventLine event(TransportEvent e) const;

    // Steps that the track changes share with the loader and the buttons.

    // "0:00" with the skin's time flag, else "0:00/" and the track length.
    void write_load_display();
    // Closes what is open, hides the message box and the lyrics window, stops the play timer
    // and loads the current file, then resets the seek bar and reads the file's tag. A load
    // that may retry deletes a leftover temp.dat first. A load that fails ends in on_load_failed
    // and returns false.
    bool close_and_load(bool allow_retry);
    // The movie window takes the picture, full screen included, or goes away.
    void show_picture_after_load();
    // Nothing is loaded any more: the device closes, the lyrics and movie windows go, and the
    // current file, its length and the play state are cleared.
    void forget_file();
    void speak(const QString& text);
    void sound_output_lost();
    void apply_face(TransportEvent e, FaceMode mode);
    // A double quotation mark, the title, a double quotation mark, the play line.
    QString quoted_title_and_play_text();
    TransportView& view() { return view_; }
    const PlayerPorts& ports() const { return ports_; }

private:
    MediaOps& ops_;
    const TransportState state_;
    TransportView& view_;
    PlayerPorts ports_;
    SeekBarPort& seek_bar_;
    TrackEnd& track_end_;
    std::unique_ptr<Timer> play_timer_;
    bool play_timer_on_ = false;
    bool output_loss_said_ = false; // the character said that the sound went away
};

} // namespace qub
