#pragma once

#include <QtGlobal>
#include <memory>
#include <qnamespace.h>

namespace qub {

class LyricsPort;
class MediaOps;
class TimeSource;
class Timer;
class TrackChange;
struct PlaybackState;
struct TrackInfoState;

// What the seek bar and the winding buttons show in the main window. MainWindow implements it;
// every place and size is in the window's pixels.
class SeekBarView {
public:
    enum class WindButton { Rewind, FastForward };
    virtual ~SeekBarView() = default;
    virtual int bar_width() const = 0;
    virtual int knob_width() const = 0;
    virtual int knob_left() const = 0; // the knob's left edge inside the bar
    virtual void set_knob_left(int x) = 0;
    virtual void show_knob_picture(int index) = 0;                    // `Seekbb`: 0 normal, 1 held
    virtual void show_wind_picture(WindButton button, int index) = 0; // 0 normal, 1 pressed
};

// The bar's width in its own units for a track of `length` ms: the length, plus the knob's
// width taken at a scale of `length` units over the bar, plus 16, so that the knob's left edge
// at unit p stands for the position p ms and the knob still fits at the end. 0 when there is no
// length (or no bar): the unit is then the pixel.
double seek_bar_scale_width(qint64 length, int bar_width, int knob_width);

// The seek bar with its knob, and winding with the rewind and fast-forward buttons.
// Widget-free; the window forwards its mouse events here and the letter keys A and S run the
// winding handlers as the left button.
class SeekBar {
public:
    SeekBar(MediaOps& ops, PlaybackState& playback, const TrackInfoState& info, LyricsPort& lyrics,
            TrackChange& tracks, SeekBarView& view, TimeSource& time);
    ~SeekBar();
    SeekBar(const SeekBar&) = delete;
    SeekBar& operator=(const SeekBar&) = delete;

    // After every load and by on_load_failed: knob at the left end, the scale set for the track
    // length.
    void reset();
    // The knob's left edge to the position p (ms). The knob is kept on the bar, whose
    // millisecond scale alone would let a wide knob pass the right end by a pixel on a long
    // track.
    void move_knob(qint64 position);
    // The pixel that stands for the position p (ms), on the bar's present scale.
    int knob_pixel(qint64 position) const;

    // A press on the bar at x pixels from its left: the knob's middle jumps there. Only while
    // playing or paused, when the bar is enabled.
    void bar_press(Qt::MouseButton button, double x);
    // Dragging the knob; x is the pointer's distance from the knob's left edge in pixels. The
    // release seeks to where the knob was left and plays on when the player was playing.
    void knob_press(Qt::MouseButton button, int x);
    void knob_move(Qt::MouseButtons buttons, int x);
    void knob_release(Qt::MouseButton button);
    // A jump to the position p (ms) as a press on the bar at the pixel of p would make it,
    // without the pixel's rounding: for the desktop's media controls.
    void seek_to(qint64 position);

    // Winding: 1 s per tick of the wind timer for the first eight ticks of a press, then 2 s
    // per tick as fast as the timer runs, on into the next or previous track. Presses act
    // while playing or paused.
    void rewind_press(Qt::MouseButton button);
    void rewind_release(Qt::MouseButton button);
    void fast_forward_press(Qt::MouseButton button);
    void fast_forward_release(Qt::MouseButton button);

    Timer& wind_timer() { return *wind_timer_; }
    void wind_tick();

    static constexpr int kWindMs = 100;  // the wind timer's interval at rest
    static constexpr int kSlowTicks = 8; // ticks of 1 s steps before the fast ones
    // The fast interval: the platform rate the winding was made for (about 64 Hz). Faster ticks
    // would only queue seeks the device cannot show.
    static constexpr int kFastWindMs = 16;

private:
    void set_scale();
    double units_per_pixel() const;
    void wind_press(SeekBarView::WindButton button, Qt::MouseButton mouse, qint64 step);
    bool wind_release(SeekBarView::WindButton button, Qt::MouseButton mouse);

    MediaOps& ops_;
    PlaybackState& playback_;
    const TrackInfoState& info_;
    LyricsPort& lyrics_;
    TrackChange& tracks_;
    SeekBarView& view_;
    std::unique_ptr<Timer> wind_timer_;
    // Kept as a width, not per pixel, so that the scale stretches with a bar that a new skin
    // resizes.
    double scale_width_ = 0;
    int grab_offset_ = 0;
    int wind_count_ = 0;
    int wind_interval_ = kWindMs;
    qint64 wind_step_ = 0;
};

} // namespace qub
