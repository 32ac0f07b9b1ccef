/*
 * Drives the karaoke display from the media position. load_lyrics resets state, finds the lyrics,
 * shows the window and arms the step timer; each tick reads the position, runs step and re-arms
 * the timer with next_step_ms. step turns the position into clocks in hundredths corrected by
 * ratio_; line timing swaps whole rows, while word timing also parses each line's groups and grows
 * the green overlay through colour until line_end. A second timer scrolls the title strip when
 * title and artist do not fit, and the resync flag lets steps skip to the current line without
 * drawing.
 */
#include "info/karaoke.h"

#include "common/numbers.h"
#include "common/player_state.h"
#include "common/time_source.h"
#include "info/media_info.h"
#include "info/midi_lyrics.h"

#include <cmath>

namespace qub {

namespace {

QString text_after_tag(const QString& line) {
    return line.mid(kTagLength);
}

} // namespace

Karaoke::Karaoke(const PlaybackState& playback, TrackInfoState& track, const MediaInfo& info,
                 LyricsView& view, KaraokePort& port, TimeSource& time)
    : playback_(playback), track_(track), info_(info), view_(view), port_(port),
      step_timer_(time.make_timer()), marquee_timer_(time.make_timer()) {
    // Both timers are members owned here, so their callbacks, which capture this, end with the
    // object.
    step_timer_->set_callback([this] { timer_tick(); });
    marquee_timer_->set_callback([this] { marquee_tick(); });
}

Karaoke::~Karaoke() = default;

void Karaoke::load_lyrics() {
    // The reading state, the window and the step timer are reset before the search, so a track
    // without lyrics keeps nothing from the previous one.
    lines_.clear();
    next_line_ = 0;
    next_timed_line_.clear();
    current_line_.clear();
    current_text_.clear();
    next_text_.clear();
    ratio_ = 0;
    active_ = false;
    track_.lyrics_window_shown = false;
    step_timer_->stop();
    view_.restore_window();
    colouring_ = false;
    wipe_width_ = 1;

    // A lyrics file beside the track, else the words a MIDI file carries.
    bool found = false;
    std::optional<LyricsText> text;
    // With karaoke off or no current file, found stays false and the window is hidden below.
    if (!port_.karaoke_off() && !playback_.current_file.isEmpty()) {
        const QString path = lyrics_file_for(playback_.current_file);
        if (!path.isEmpty()) {
            // A lyrics file that exists counts as found even when reading fails: the window is
            // shown, then end_with_error hides it again.
            found = true;
            text = read_lyrics_text(path);
        } else {
            text = midi_lyrics_of(playback_.current_file);
            found = text.has_value();
        }
    }
    view_.clear_box();
    view_.clear_overlay();
    set_overlay_width(1);
    if (!found) {
        port_.hide_message_box();
        view_.hide_window();
        return;
    }
    // The marquee restarts only if set_up_title_strip finds the strip too narrow.
    marquee_timer_->stop();
    view_.set_tall_layout(false);
    view_.show_window(port_.topmost());
    active_ = true;
    track_.lyrics_window_shown = true;

    if (!text) {
        end_with_error();
        return;
    }
    word_timing_ = text->word_timing;
    if (text->title_or_artist_given)
        view_.set_tall_layout(true);
    if (text->bad_ratio) {
        end_with_error();
        return;
    }
    ratio_ = text->ratio_adjustment;
    set_up_title_strip(*text);

    lines_ = text->lines;
    read_next_timed_line();
    // Only the end marker came back, so the file has no line holding "[".
    if (next_timed_line_ == QStringView(kEndOfFile)) {
        end_with_error(); // no timed line at all
        return;
    }
    timing_.clear();
    sung_count_ = 0;
    segment_ = 1;
    next_text_.clear();
    // Pending, so the first line's preview appears kPreviewLead hundredths before it starts.
    preview_pending_ = true;
    if (word_timing_) {
        current_text_ = strip_tags(next_timed_line_);
        next_text_ = current_text_;
    }
    // The first step runs after kStepMs; later waits come from next_step_ms.
    step_timer_->start_once(kStepMs);
}

void Karaoke::end_with_error() {
    active_ = false;
    track_.lyrics_window_shown = false;
    view_.hide_window();
    lines_.clear();
    next_line_ = 0;
    step_timer_->stop();
}

void Karaoke::set_up_title_strip(const LyricsText& text) {
    const QString tag_title = info_.box(MediaInfo::Title).text.trimmed();
    const QString tag_artist = info_.box(MediaInfo::Artist).text.trimmed();
    QString title = text.title;
    if (title.isEmpty()) {
        title = tag_title;
        if (!title.isEmpty())
            view_.set_tall_layout(true);
    }
    view_.set_title(title);
    title_x_ = 2;
    view_.set_title_x(title_x_);
    view_.set_artist(text.artist.isEmpty() ? tag_artist : text.artist);
    // The artist sits 8 px after the title: with title_x_ 2 and a title 100 px wide, artist_x is
    // 110.
    const int artist_x = title_x_ + view_.title_width() + 8;
    view_.set_artist_x(artist_x);
    // The strip scrolls when the artist's right edge reaches the strip's inner width.
    if (artist_x + view_.artist_width() >= view_.strip_inner_width()) {
        marquee_timer_->start(kMarqueeMs);
        if (!info_.box(MediaInfo::Artist).text.isEmpty())
            view_.set_tall_layout(true);
    }
}

// Reads on to the next line that holds a "[" and keeps it from that "[" on. The end of the file
// gives a line for 99:59.99, which is never reached.
void Karaoke::read_next_timed_line() {
    while (next_line_ < lines_.size()) {
        // next_line_ moves past the line taken, so the next call continues after it.
        const QString& line = lines_[next_line_++];
        const qsizetype bracket = line.indexOf(u'[');
        if (bracket >= 0) {
            next_timed_line_ = line.mid(bracket);
            return;
        }
    }
    next_timed_line_ = QString::fromUtf16(kEndOfFile);
    // In line timing the end marker also becomes the next text, so the preview steps still see a
    // next line.
    if (!word_timing_)
        next_text_ = next_timed_line_;
}

void Karaoke::timer_tick() {
    // Stopped, the position cannot move; playing from stopped always loads the lyrics again,
    // which starts this timer anew.
    if (playback_.play_state == PlayState::Stopped)
        return;
    // One position reading feeds both the step and the wait before the next one.
    const qint64 position = port_.position_ms();
    step(position);
    // end_with_error clears active_, so after it the timer is not armed again.
    if (active_)
        step_timer_->start_once(next_step_ms(position));
}

// While a line is being coloured (or the lines are catching up after a jump) the step runs as
// often as the wipe needs; otherwise it waits for the next preview or line change, and at
// least every kMaxStepMs for a position that jumped.
int Karaoke::next_step_ms(qint64 position_ms) const {
    if (colouring_ || resync_)
        return kStepMs;
    // Hundredths on the line clock; while a preview is pending the wait targets the preview
    // instead of the line.
    const double due = double(tag_time(next_timed_line_)) - (preview_pending_ ? kPreviewLead : 0);
    const double shift = std::floor(double(position_ms) * double(ratio_) / 1000.0);
    const double line_clock = std::floor(double(position_ms) / 10.0) - shift / 9.7;
    const double per_ms = 0.1 - double(ratio_) / 9700.0; // line clock hundredths a millisecond
    // At ratio_ 970 or more the line clock no longer moves forward, so the wait falls back to
    // kStepMs. Example at ratio_ 0: position 12345 gives line_clock 1234; a line due at 1300 is
    // (1300 - 1234) / 0.1 = 660 ms away, clamped to 250.
    if (per_ms <= 0 || due <= line_clock)
        return kStepMs;
    return int(
        std::clamp(std::ceil((due - line_clock) / per_ms), double(kStepMs), double(kMaxStepMs)));
}

void Karaoke::step(qint64 position_ms) {
    if (!active_)
        return;
    // Example: at 10000 ms with ratio_ 97, shift is 970, the line clock 1000 - 100 = 900 and the
    // character clock 1000 - 97 = 903.
    const double shift = std::floor(double(position_ms) * double(ratio_) / 1000.0);
    const double line_clock = std::floor(double(position_ms) / 10.0) - shift / 9.7;
    // The character clock is not floored, so the wipe can move between whole hundredths.
    const double char_clock = double(position_ms) / 10.0 - shift / 10.0;
    if (word_timing_)
        step_word_timing(position_ms, line_clock, char_clock);
    else
        step_line_timing(line_clock);
}

void Karaoke::step_line_timing(double line_clock) {
    const double next_time = double(tag_time(next_timed_line_));
    // Row 2 holds the preview while a next text is shown; with none, the preview goes into row 1.
    if (preview_pending_ && line_clock >= next_time - kPreviewLead) {
        if (!resync_)
            view_.draw_row(next_text_.isEmpty() ? 1 : 2, text_after_tag(next_timed_line_),
                           kPreviewColour);
        // A line that is only a tag leaves no next text.
        next_text_ = next_timed_line_.size() > kTagLength ? next_timed_line_ : QString();
        preview_pending_ = false;
    }
    // Each step takes at most one line change, so after a jump the lines catch up one step at a
    // time, each kStepMs, without drawing.
    if (next_time <= line_clock) {
        view_.clear_box();
        if (!resync_)
            view_.draw_row(1, text_after_tag(next_timed_line_), kLineTimingColour);
        preview_pending_ = true;
        current_line_ = next_timed_line_;
        read_next_timed_line();
    } else if (resync_) {
        resync_ = false;
        view_.draw_row(1, text_after_tag(current_line_), kLineTimingColour);
        preview_pending_ = true;
    }
}

void Karaoke::step_word_timing(qint64 position_ms, double line_clock, double char_clock) {
    const double next_time = double(tag_time(next_timed_line_));
    // While re-synchronising no preview is taken: it would leave the current line's text as
    // the next one, and the first preview after the jump would grey out the line being sung.
    if (preview_pending_ && !resync_ && line_clock >= next_time - kPreviewLead) {
        if (!current_text_.isEmpty() && current_text_ != next_text_) {
            view_.draw_row(2, next_text_, kPreviewColour);
        } else {
            set_overlay_width(1);
            view_.draw_row(1, next_text_, kPreviewColour);
        }
        // For now the line being sung becomes the next text; the line change below replaces it
        // with the following line.
        next_text_ = next_timed_line_.size() > kTagLength ? current_text_ : QString();
        preview_pending_ = false;
    }
    if (next_time <= line_clock) {
        timing_.clear();
        sung_count_ = 1;
        segment_ = 1;
        // Fills timing_ with each group's start time and character count and returns the line
        // without its tags.
        current_text_ = parse_timed_line(next_timed_line_, timing_);
        character_clock_ = double(position_ms) / 10.0;
        measure_groups();
        // Capped at group 1's start, so the first wipe growth counts from that group's beginning.
        wipe_clock_ = std::min(char_clock, double(timing_.times[1]));
        sung_drawn_ = false;
        view_.clear_box();
        // While re-synchronising, nothing is drawn and the overlay and wipe width are left as they
        // are.
        if (!resync_) {
            view_.draw_row(1, current_text_, kWordLineColour);
            view_.clear_overlay();
            wipe_width_ = 1;
        }
        current_line_ = current_text_;
        read_next_timed_line();
        colouring_ = true;
        next_text_ =
            next_timed_line_.size() > kTagLength ? strip_tags(next_timed_line_) : QString();
        preview_pending_ = true;
    } else if (resync_) {
        resync_ = false;
        view_.draw_row(1, current_line_, kWordLineColour);
        preview_pending_ = true;
    }
    if (colouring_)
        colour(position_ms, char_clock);
}

qint64 Karaoke::time_at(int index) const {
    // Slots past the table read as -1, which ends the group loops.
    return index < kTagSlots ? timing_.times[static_cast<std::size_t>(index)] : -1;
}

// The pixel width of each group's text, for the wipe.
void Karaoke::measure_groups() {
    group_pixels_.fill(0);
    double start = 0;
    for (int g = 1; g < kTagSlots && time_at(g) >= 0; ++g) {
        const double width = timing_.widths[static_cast<std::size_t>(g)];
        // Groups under one character take no pixels. Example: widths 3 and 2 on "abcde" measure
        // "abc" and "de".
        if (width >= 1) {
            group_pixels_[static_cast<std::size_t>(g)] =
                view_.text_width(current_text_.mid(qsizetype(start), qsizetype(width)));
            start += width;
        }
    }
}

// Where the wipe stands at a character clock reading, summed over the groups: each group's
// width is uncovered evenly from its start time to its end time, times the speed setting.
double Karaoke::wipe_target(double char_clock) const {
    // Speed 150 gives 1.0, 100 gives about 0.67 and 200 about 1.33.
    const double speed = port_.speed() / 150.0;
    double target = 0;
    for (int g = 1; g + 1 < kTagSlots && time_at(g + 1) >= 0; ++g) {
        const double begin = double(time_at(g));
        const double length = double(time_at(g + 1)) - begin;
        // A group 60 px wide from 1000 to 1200 at clock 1050 has share 0.25, giving 15 px; a
        // zero-length group jumps from 0 to its full width at its start.
        const double share = length <= 0 ? (char_clock >= begin ? 1.0 : 0.0)
                                         : std::clamp((char_clock - begin) / length, 0.0, 1.0);
        target += group_pixels_[static_cast<std::size_t>(g)] * share;
    }
    return target * speed;
}

int Karaoke::characters_before(int group) const {
    int count = 0;
    // The same width rule as measure_groups, so character counts match the measured pixels.
    for (int g = 1; g < group; ++g) {
        const double width = timing_.widths[static_cast<std::size_t>(g)];
        if (width >= 1)
            count += int(width);
    }
    return count;
}

void Karaoke::set_overlay_width(double width) {
    // The rounded width is kept so the drift check in colour compares what the view shows.
    overlay_width_ = int(nearest_int(width));
    view_.set_overlay_width(overlay_width_);
}

void Karaoke::colour(qint64 position_ms, double char_clock) {
    auto& widths = timing_.widths;
    const auto slot = static_cast<std::size_t>(segment_);
    // Keeps the division below finite for a group with no characters.
    if (widths[slot] <= 0)
        widths[slot] = 0.001;
    const double begin = double(time_at(segment_));
    const double end = double(time_at(segment_ + 1));
    // One more character counts as sung once its share of the group's time has passed. Example:
    // two characters over 100 hundredths are each counted 50 hundredths apart.
    if (character_clock_ + (end - begin) / widths[slot] <= char_clock || char_clock >= end) {
        if (widths[slot] >= 1)
            ++sung_count_;
        if (port_.smoothing() && sung_count_ > 3) {
            // Pulls the wipe back to the sung characters when it drifts too far.
            const int measured = view_.text_width(sung_text_);
            // Drift of 24 px or more either way resets the wipe to 3 px past the measured sung
            // text.
            if (overlay_width_ >= measured + 24 || overlay_width_ <= measured - 24)
                wipe_width_ = measured + 3;
        }
        character_clock_ = double(position_ms) / 10.0;
        // segment_ stops at kTagSlots - 2 so that segment_ + 1 still names a slot.
        if ((char_clock >= end || std::floor(end - begin) <= 0) && segment_ < kTagSlots - 2) {
            ++segment_;
            // A group's time is over: its characters count as sung even when the steps came
            // too seldom to take them one by one, so the line still ends on time.
            sung_count_ = std::max(sung_count_, 1 + characters_before(segment_));
        }
    }
    // The line ends once every character counts as sung.
    if (sung_count_ >= current_text_.size()) {
        line_end();
        return;
    }
    const int k = segment_;
    const double width = widths[static_cast<std::size_t>(k)];
    // While re-synchronising, or in a group whose end does not come after its start, nothing is
    // drawn.
    if (resync_ || time_at(k) >= time_at(k + 1))
        return;
    if (width >= 1) {
        // Growth is the difference between the targets at the previous and current clocks, so a
        // reset from the drift check is kept rather than overwritten.
        wipe_width_ += wipe_target(char_clock) - wipe_target(wipe_clock_);
        wipe_clock_ = char_clock;
    }
    if (current_text_.isEmpty())
        set_overlay_width(1);
    else if (port_.smoothing() && width >= 1)
        set_overlay_width(wipe_width_);
    view_.draw_overlay(current_text_);
    // Taken after counting, so the next drift check measures the characters sung so far.
    sung_text_ = current_text_.left(sung_count_);
    // Without smoothing the sung part is drawn in green text on row 1 instead of the overlay being
    // used.
    if (!port_.smoothing() && width >= 1) {
        view_.draw_row(1, sung_text_, kSungColour);
        sung_drawn_ = true;
    }
}

void Karaoke::line_end() {
    // The overlay is widened to the whole box so the full line shows as sung.
    wipe_width_ = view_.box_inner_width();
    colouring_ = false;
    if (port_.smoothing()) {
        set_overlay_width(wipe_width_);
        view_.draw_overlay(current_text_);
    } else {
        // Green only if a sung part was already drawn; otherwise the line stays white.
        view_.draw_row(1, current_text_, sung_drawn_ ? kSungColour : kWordLineColour);
    }
}

void Karaoke::marquee_tick() {
    // The strip bounces: the step is -2 until the artist's right edge fits 8 px inside the strip,
    // then +2 until the title reaches x 8.
    title_x_ += marquee_step_;
    view_.set_title_x(title_x_);
    const int artist_x = title_x_ + view_.title_width() + 8;
    view_.set_artist_x(artist_x);
    if (view_.strip_inner_width() - 8 >= artist_x + view_.artist_width())
        marquee_step_ = 2;
    else if (title_x_ >= 8)
        marquee_step_ = -2;
}

void Karaoke::smoothing_changed(bool on) {
    // Turning smoothing off collapses the overlay to 1 px before it is hidden.
    if (!on)
        set_overlay_width(1);
    view_.set_overlay_shown(on);
}

} // namespace qub
