#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace qub {

class MediaOps;
class Timer;
class TimeSource;
struct PlayerState;

// What the transport changes in the main window. Form1 implements it.
class TransportView {
public:
    enum class Button { Play, Pause, Stop, Next };
    virtual ~TransportView() = default;
    virtual void show_button_picture(Button button, int index) = 0; // 0 normal, 1 pressed
    virtual void set_time_display(const QString& text) = 0;         // `num`
    virtual void set_speech_label(const QString& text) = 0;         // `serihu`
    virtual void clear_face() = 0;                                  // `Image1` shows nothing
    virtual void show_seek_knob(bool shown) = 0; // knob shown and bar enabled, or neither
};

// A skin's face and line for a transport event ("#play", "#pause", "#stop", "#error").
enum class TransportEvent { Play, Pause, Stop, Error };
struct EventLine {
    QString face;
    QString text;
};

// How apply face value treats a running face animation.
enum class FaceMode { Restart, SwitchIfRunning };

// Loading and the play, pause and stop buttons: `mdload`, `errl`, the press and release
// handlers and the play timer `mcit`. Widget-free; the window forwards its events here, and
// parts of the player built elsewhere plug in through the hooks, which do nothing until set
// (speak alone has a stand-in: it sets the speech text and shows it in the label at once).
// Every handler re-reads the player state, since handlers of the same window interleave.
class Transport {
public:
    Transport(MediaOps& ops, PlayerState& state, TransportView& view, TimeSource& time);
    ~Transport();

    void mdload();
    void errl();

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

    // The play timer `mcit`: enabled while a track is loaded for playing (track changes enable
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

    struct Hooks {
        std::function<void(const QString& face, FaceMode mode)> apply_face_value;
        std::function<void(const QString& text)> speak; // the stand-in unless replaced
        std::function<bool()> auto_play;                // "ロード後自動再生" is on
        std::function<void()> hide_message_box;
        std::function<void()> hide_lyrics_window;
        std::function<void()> hide_movie_window;
        // The movie window: its set-up for a picture (with or without the return to full
        // screen) and the no-picture path; whether it is shown.
        std::function<void(QSize picture, bool full_screen_step)> movie_setup;
        std::function<void()> no_picture;
        std::function<bool()> movie_window_shown;
        std::function<void()> kasik;    // lyrics loader
        std::function<void()> id3_read; // fills the tag fields of the current file
        std::function<QString(const QString& path)> midi_check; // "MThd" for a MIDI file
        std::function<QString(const QString& path)> midi_read;  // its title
        // Playlist: a single file empties both lists and disables "全削除" and "適用"; the
        // editor marks the current row; the applied list's entries.
        std::function<void()> clear_playlist;
        std::function<void()> highlight_playlist_row;
        std::function<QString(int index)> applied_entry;
        // Seek bar: reset to the track length, knob to the far left in pixel scale, move the
        // knob to a position.
        std::function<void()> reset_seek_bar;
        std::function<void()> seek_bar_to_start;
        std::function<void(qint64 position)> move_seek_knob;
        std::function<void()> end_of_track;
    };
    Hooks hooks;

    // Steps that the track changes share with the loader and the buttons.

    // "0:00" with the skin's time flag, else "0:00/" and the track length.
    void write_load_display();
    // Closes what is open, hides the message box and the lyrics window, stops the play timer
    // and loads the current file, then resets the seek bar and reads the file's tag. A load
    // that may retry deletes a leftover temp.dat first. A load that fails ends in errl and
    // returns false.
    bool close_and_load(bool allow_retry);
    // The movie window takes the picture, full screen included, or goes away.
    void show_picture_after_load();
    void speak(const QString& text);
    void apply_face(TransportEvent e, FaceMode mode);
    // Pop-up items: "再生" captioned "一時停止" and "停止" enabled while playing, else back.
    void set_playing_menu(bool playing);
    // A double quotation mark, the title, a double quotation mark, the play line.
    QString quoted_title_and_play_text();
    TransportView& view() { return view_; }

private:
    MediaOps& ops_;
    PlayerState& state_;
    TransportView& view_;
    std::unique_ptr<Timer> play_timer_;
    bool play_timer_on_ = false;
};

} // namespace qub
