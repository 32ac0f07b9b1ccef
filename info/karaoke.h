#pragma once

#include "info/lyrics_file.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>

namespace qub {

class MediaInfo;
class Timer;
class TimeSource;
struct PlaybackState;
struct TrackInfoState;

// The lyrics window as the karaoke sees it. LyricsWindow implements it; places and widths are the
// window's pixels.
class LyricsView {
public:
    virtual ~LyricsView() = default;
    // Short layout: no title strip, lyrics box at the top. Tall: strip above the box.
    virtual void set_tall_layout(bool tall) = 0;
    virtual void show_window(bool topmost) = 0;
    virtual void hide_window() = 0;
    virtual void restore_window() = 0; // back from minimised

    // The lyrics box keeps what is drawn on it. Rows are 1 (top) and 2.
    virtual void clear_box() = 0;
    virtual void draw_row(int row, const QString& text, const QColor& colour) = 0;
    virtual int box_inner_width() const = 0;
    // The green overlay over row 1, uncovered from the left to its width.
    virtual void clear_overlay() = 0;
    virtual void set_overlay_width(int width) = 0;
    virtual void draw_overlay(const QString& text) = 0;
    virtual void set_overlay_shown(bool shown) = 0;
    // The width of a text in the lyrics box's font.
    virtual int text_width(const QString& text) const = 0;

    // The title strip: title and artist labels (each with its shadow one pixel further).
    virtual void set_title(const QString& text) = 0;
    virtual void set_artist(const QString& text) = 0;
    virtual void set_title_x(int x) = 0;
    virtual void set_artist_x(int x) = 0;
    virtual int title_width() const = 0;
    virtual int artist_width() const = 0;
    virtual int strip_inner_width() const = 0;
};

// What the karaoke reads from the rest of the player, each time it needs it.
class KaraokePort {
public:
    virtual ~KaraokePort() = default;
    virtual qint64 position_ms() = 0;     // the media position
    virtual bool karaoke_off() const = 0; // option "カラオケ無効"
    virtual bool smoothing() const = 0;   // option "スムージング"
    virtual int speed() const = 0;        // "カラオケ速度微調整", 100 to 200, 150 neutral
    virtual bool topmost() const = 0;     // "常に手前に表示(&F)" is checked
    virtual void hide_message_box() = 0;
};

// The colours of the lyrics box.
inline const QColor kWordLineColour(255, 255, 255);
inline const QColor kLineTimingColour(255, 111, 255);
inline const QColor kPreviewColour(175, 175, 175);
inline const QColor kSungColour(0, 255, 0);

// The lyrics loader `load_lyrics` and the karaoke display's logic: the lyrics state, the karaoke
// step and the title strip's marquee. While lyrics are active the step runs on a timer of its own,
// reading the position each time, so the wipe moves smoothly however seldom the play timer
// ticks; between lines it wakes only for the next preview or line change. The wipe is driven by the
// position, not by the number of ticks: it reaches the end of each group when the group's time
// ends, scaled by the speed setting.
class Karaoke {
public:
    Karaoke(const PlaybackState& playback, TrackInfoState& track, const MediaInfo& info,
            LyricsView& view, KaraokePort& port, TimeSource& time);
    ~Karaoke();
    Karaoke(const Karaoke&) = delete;
    Karaoke& operator=(const Karaoke&) = delete;

    // Loads the lyrics beside the current file and leaves them at their first timed line.
    void load_lyrics();
    // Set by the rewind release before it reloads: the next steps move to the line that
    // belongs to the new position without drawing the lines in between.
    void set_resync_flag() { resync_ = true; }
    // The karaoke step for the position P (ms).
    void step(qint64 position_ms);
    void marquee_tick();
    // "スムージング" turned on or off.
    void smoothing_changed(bool on);

    bool active() const { return active_; }
    bool word_timing() const { return word_timing_; }
    qint64 ratio() const { return ratio_; }
    bool resync_flag() const { return resync_; }
    double wipe_width() const { return wipe_width_; }
    int sung_count() const { return sung_count_; }
    const QString& current_text() const { return current_text_; }
    const Timer& step_timer() const { return *step_timer_; }
    const Timer& marquee_timer() const { return *marquee_timer_; }

    static constexpr int kStepMs = 30;       // the karaoke step's own timer while the wipe moves
    static constexpr int kMaxStepMs = 250;   // its longest wait for the next line
    static constexpr int kMarqueeMs = 100;   // the title strip's marquee
    static constexpr int kPreviewLead = 200; // hundredths before a line its preview shows
    // 99:59.99, never reached: the end of the file.
    static constexpr const char16_t* kEndOfFile = u"[99:59:99]";

private:
    void end_with_error();
    void read_next_timed_line();
    void set_up_title_strip(const LyricsText& text);
    void step_line_timing(double line_clock);
    void step_word_timing(qint64 position_ms, double line_clock, double char_clock);
    void colour(qint64 position_ms, double char_clock);
    void line_end();
    void measure_groups();
    double wipe_target(double char_clock) const;
    qint64 time_at(int index) const;
    int characters_before(int group) const;
    void set_overlay_width(double width);
    void timer_tick();
    int next_step_ms(qint64 position_ms) const;

    const PlaybackState& playback_;
    TrackInfoState& track_;
    const MediaInfo& info_;
    LyricsView& view_;
    KaraokePort& port_;
    std::unique_ptr<Timer> step_timer_;
    std::unique_ptr<Timer> marquee_timer_;

    bool active_ = false;
    bool word_timing_ = false;
    qint64 ratio_ = 0;
    QStringList lines_; // the lyrics reader: the file's lines and the next one to read
    qsizetype next_line_ = 0;
    QString next_timed_line_;
    QString current_line_;
    QString current_text_;
    QString next_text_;
    LineTiming timing_;
    std::array<double, kTagSlots> group_pixels_{}; // pixel width of each group's text
    int sung_count_ = 0;
    int segment_ = 1; // segment index
    double wipe_width_ = 1;
    double wipe_clock_ = 0; // character clock of the last wipe growth
    double character_clock_ = 0;
    bool preview_pending_ = true;
    bool colouring_ = false;
    bool resync_ = false;
    bool sung_drawn_ = false; // a sung part of the current line is drawn on the lyrics box
    QString sung_text_;       // the sung part last measured
    int overlay_width_ = 1;
    int title_x_ = 2;
    int marquee_step_ = -2; // pixels per tick: left until the artist shows, then back
};

} // namespace qub
