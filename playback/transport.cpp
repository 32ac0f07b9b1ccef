/*
 * Drives loading and the play, pause and stop buttons over the media device, keeping the shared
 * play state, the time display, the seek bar and the character's face and speech in step. Loads go
 * through close_and_load, and a failed load or a file that has gone ends in on_load_failed, which
 * forgets the file and shows the error face and line. Press handlers only swap button pictures,
 * while release handlers change the play state. Play enables a one-shot timer whose ticks read the
 * position, move the knob, rewrite the display, hand a reached end to the track-end handler and
 * schedule the next tick through next_tick_ms.
 */
#include "playback/transport.h"

#include "common/player_state.h"
#include "common/text_util.h"
#include "common/time_source.h"
#include "playback/media_ops.h"

#include <QFile>
#include <algorithm>

namespace qub {

namespace {

using Button = TransportView::Button;
using Kind = SourceReading::Kind;

// The states from which a play press shows the pressed picture and a play release may start the
// device.
bool stopped_or_paused(PlayState play_state) {
    return play_state == PlayState::Stopped || play_state == PlayState::Paused;
}

} // namespace

Transport::Transport(MediaOps& ops, const TransportState& state, TransportView& view,
                     TimeSource& time, const PlayerPorts& ports, SeekBarPort& seek_bar,
                     TrackEnd& track_end)
    : ops_(ops), state_(state), view_(view), ports_(ports), seek_bar_(seek_bar),
      track_end_(track_end), play_timer_(time.make_timer()) {
    // The timer is owned through play_timer_, so it is destroyed together with the transport its
    // callback points at.
    play_timer_->set_callback([this] { play_timer_tick(); });
}

Transport::~Transport() = default;

void Transport::write_load_display() {
    // With the flag off the text is "0:00/" followed by time_text of the track length, so a length
    // of 0 shows as a zero length.
    view_.set_time_display(state_.skin.time_without_length
                               ? QStringLiteral("0:00")
                               : u"0:00/" + time_text(state_.playback.track_length));
}

void Transport::speak(const QString& text) {
    ports_.announcer.speak(text);
}

void Transport::apply_face(TransportEvent e, FaceMode mode) {
    ports_.announcer.apply_face_value(event(e).face, mode);
}

EventLine Transport::event(TransportEvent e) const {
    // The enum values are the kEvent constants, used as the same index into both the faces table
    // and the texts table.
    const auto index = static_cast<std::size_t>(e);
    return {state_.skin.event_faces[index], state_.skin.event_texts[index]};
}

QString Transport::title() {
    if (state_.info.tag_title)
        return *state_.info.tag_title;
    // "MThd" is the header chunk identifier of a standard MIDI file, so only such files are asked
    // for their embedded title; any other file falls back to its file name part.
    if (ports_.tags.midi_check(state_.playback.current_file) == u"MThd")
        return ports_.tags.midi_read(state_.playback.current_file);
    return file_name_part(state_.playback.current_file);
}

QString Transport::quoted_title_and_play_text() {
    return u'"' + title() + u'"' + event(TransportEvent::Play).text;
}

bool Transport::close_and_load(bool allow_retry) {
    ops_.media_close();
    ports_.host.hide_message_box();
    ports_.lyrics.hide_window();
    // Only a load that may retry removes the leftover temporary file, before the device is asked
    // to load again.
    if (allow_retry)
        QFile::remove(state_.places.user_file(QStringLiteral("temp.dat")));
    // The timer stops before the load so no tick reads a position or reports an end for the old
    // track while the new one opens.
    disable_play_timer();
    const bool loaded = ops_.media_load(state_.playback.current_file, allow_retry);
    // The seek bar is reset after the load so its scale takes the new length; on failure
    // on_load_failed resets it once more after the length is cleared.
    seek_bar_.reset();
    if (!loaded) {
        on_load_failed();
        return false;
    }
    // Every loaded file's tags decide its title.
    ports_.tags.read_tags(state_.playback.current_file);
    return true;
}

void Transport::load_current_file() {
    if (!close_and_load(true))
        return;
    view_.set_speech_label({});
    view_.clear_face();
    // A new load starts at entry 0; outside playlist mode the playlist is cut down to this one
    // file.
    state_.playback.current_index = 0;
    if (!state_.playback.playlist_mode) {
        state_.playback.playlist_last_index = 0;
        ports_.playlist.enter_single_file_mode();
    }
    show_picture_after_load();
    ports_.playlist.highlight_current_row();
    // Stopped is set before auto play because play_release acts only from Stopped, Paused or
    // Resume.
    state_.playback.play_state = PlayState::Stopped;
    write_load_display();
    speak(state_.playback.current_file_name);
    if (ports_.host.auto_play())
        play_release(Qt::LeftButton);
}

void Transport::show_picture_after_load() {
    const SourceReading source = ops_.media_source();
    // Any other kind leaves the movie window as it is.
    if (source.kind == Kind::NoPicture)
        ports_.movie.no_picture();
    else if (source.kind == Kind::Picture)
        ports_.movie.setup(QSize(int(source.width()), int(source.height())), true);
}

void Transport::forget_file() {
    ops_.media_close();
    ports_.lyrics.hide_window();
    ports_.movie.hide();
    state_.playback.current_file.clear();
    state_.playback.track_length = 0;
    state_.playback.play_state = PlayState::Stopped;
}

void Transport::on_load_failed() {
    apply_face(TransportEvent::Error, FaceMode::SwitchIfRunning);
    ports_.host.hide_message_box();
    forget_file();
    seek_bar_.reset(); // the length is 0 now: pixels
    // Nothing plays now: the knob goes away as after a stop.
    view_.show_seek_knob(false);
    write_load_display();
    view_.set_speech_label({});
    speak(event(TransportEvent::Error).text);
}

void Transport::play_press(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    // Nothing to play: no current file and a playlist whose last index is 0 or less.
    if (state_.playback.current_file.isEmpty() && state_.playback.playlist_last_index <= 0)
        return;
    if (stopped_or_paused(state_.playback.play_state))
        view_.show_button_picture(Button::Play, 1);
}

void Transport::play_release(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    // The state is read once, before any step changes it, so every later branch goes by the state
    // at the moment of release.
    const PlayState was = state_.playback.play_state;
    if (state_.playback.current_file.isEmpty() && state_.playback.playlist_last_index <= 0)
        return;
    if (!stopped_or_paused(was) && was != PlayState::Resume)
        return;
    // Resume keeps the device as it is: nothing is closed, loaded or started, only the face, the
    // timer and the spoken line follow.
    const bool resuming = was == PlayState::Resume;
    view_.show_button_picture(Button::Play, 0);
    if (!state_.playback.current_file.isEmpty() && state_.playback.track_length == 0 && !resuming) {
        // The current file never loaded (a start-up reload of a file that has gone): the error
        // path rather than the play face. The play timer then finds a length of 0 reached, and
        // the end-of-track handling moves a playlist on.
        on_load_failed();
        enable_play_timer();
        return;
    }
    view_.show_seek_knob(true);

    if (state_.playback.current_file.isEmpty()) {
        // Nothing loaded but a playlist: start its first entry.
        view_.show_button_picture(Button::Next, 0);
        state_.playback.current_index = 0;
        if (!resuming) {
            ops_.media_close();
            ports_.host.hide_message_box();
            ports_.lyrics.hide_window();
        }
        disable_play_timer();
        if (!resuming) {
            state_.playback.current_file = ports_.playlist.applied_entry(0);
            // The load's result is not read here; the test below treats a length of 0 or a missing
            // file as the failure.
            ops_.media_load(state_.playback.current_file, false);
            seek_bar_.reset();
        }
        if (state_.playback.track_length == 0 || !QFile::exists(state_.playback.current_file)) {
            on_load_failed();
            return;
        }
        write_load_display();
        ports_.tags.read_tags(state_.playback.current_file);
    }

    apply_face(TransportEvent::Play, FaceMode::Restart);
    // The picture is set up only when the movie window is not already showing, so a resume or a
    // replay leaves it untouched.
    if (!ports_.movie.shown()) {
        const SourceReading source = ops_.media_source();
        if (source.kind == Kind::NoPicture) {
            ports_.movie.hide();
        } else if (source.kind == Kind::Picture) {
            ports_.movie.setup(QSize(int(source.width()), int(source.height())), false);
        }
    }
    if (!resuming) {
        ops_.media_play();
        // Lyrics load only on a play from Stopped, not when a paused track goes on.
        if (was == PlayState::Stopped)
            ports_.lyrics.load_lyrics();
    }
    state_.playback.play_state = PlayState::Playing;
    const QString line = quoted_title_and_play_text();
    enable_play_timer();
    view_.set_speech_label({});
    speak(line);
}

void Transport::pause_press(Qt::MouseButton button) {
    if (button == Qt::LeftButton && playing_or_paused(state_.playback.play_state))
        view_.show_button_picture(Button::Pause, 1);
}

void Transport::pause_release(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    view_.show_button_picture(Button::Pause, 0);
    if (state_.playback.play_state == PlayState::Playing) {
        state_.playback.play_state = PlayState::Paused;
        ops_.media_stop(); // the device keeps the position
        apply_face(TransportEvent::Pause, FaceMode::Restart);
        speak(event(TransportEvent::Pause).text);
    } else if (state_.playback.play_state == PlayState::Paused) {
        // The file may have gone while paused; going on then takes the error path instead of
        // starting the device.
        if (!QFile::exists(state_.playback.current_file)) {
            on_load_failed();
            return;
        }
        ops_.media_play();
        apply_face(TransportEvent::Play, FaceMode::Restart);
        const QString line = quoted_title_and_play_text();
        state_.playback.play_state = PlayState::Playing;
        speak(line);
    }
}

void Transport::stop_press(Qt::MouseButton button) {
    if (button == Qt::LeftButton && playing_or_paused(state_.playback.play_state))
        view_.show_button_picture(Button::Stop, 1);
}

void Transport::stop_release(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    view_.show_button_picture(Button::Stop, 0);
    if (!playing_or_paused(state_.playback.play_state))
        return;
    // Stop and then rewind, so the next play starts at the beginning, matching the "0:00" the
    // display is set to.
    ops_.media_stop();
    ops_.media_rewind();
    state_.playback.play_state = PlayState::Stopped;
    // The display shows where the next play starts, as the desktop's media controls do.
    write_load_display();
    view_.show_seek_knob(false);
    apply_face(TransportEvent::Stop, FaceMode::Restart);
    speak(event(TransportEvent::Stop).text);
    disable_play_timer();
}

void Transport::enable_play_timer() {
    play_timer_on_ = true;
    // The first tick comes after kMinTickMs so the display and knob catch up at once; each tick
    // then arms the next.
    play_timer_->start_once(kMinTickMs);
}

void Transport::disable_play_timer() {
    play_timer_on_ = false;
    play_timer_->stop();
}

// Example: position 1900 of 10000 gives to_second 1000 - 900 + 5 = 105 and a wait of 105; position
// 1234 gives 771, clamped to 250; position 9995 gives to_end 5, raised to the minimum of 10.
int Transport::next_tick_ms(qint64 position, qint64 length) {
    // A little past the second, so that the position read then has turned it.
    constexpr qint64 kPastTheSecond = 5;
    const qint64 to_end = length - position;
    // At or past the end there is no second or end to wait for, so the longest wait is used.
    if (to_end <= 0)
        return kMaxTickMs;
    const qint64 to_second = 1000 - position % 1000 + kPastTheSecond;
    return int(std::clamp<qint64>(std::min(to_second, to_end), kMinTickMs, kMaxTickMs));
}

// The sound server has gone: not the end of the track. The track halts where it was, and the
// character says so once; the device opens it again by itself once the server is back, and
// Play goes on from there.
void Transport::sound_output_lost() {
    // Only Playing becomes Paused, so Play later goes on through the paused path and calls
    // media_play again.
    if (state_.playback.play_state == PlayState::Playing)
        state_.playback.play_state = PlayState::Paused;
    // The flag is cleared by any tick that finds the output present, so each separate loss is
    // spoken about once.
    if (output_loss_said_)
        return;
    output_loss_said_ = true;
    apply_face(TransportEvent::Error, FaceMode::SwitchIfRunning);
    speak(QStringLiteral("あれ…音が出なくなっちゃった。\r\nまた鳴るようになったら、再生してね。"));
}

void Transport::play_timer_tick() {
    const qint64 position = ops_.media_position();
    if (ops_.media_output_lost())
        sound_output_lost();
    else
        output_loss_said_ = false;
    // While the user drags the knob the timer leaves it alone, so the drag is not pulled back to
    // the play position.
    if (!state_.playback.seek_drag_flag)
        seek_bar_.move_knob(position);
    const QString now = time_text(position);
    view_.set_time_display(state_.skin.time_without_length
                               ? now
                               : now + u'/' + time_text(state_.playback.track_length));
    // A length of 0 is reached on the first tick, which is how the failed-load path in
    // play_release hands a playlist on to its next entry.
    if (position >= state_.playback.track_length)
        track_end_.end_of_track();
    // The end-of-track handling may have stopped the timer, started it for another track or
    // rewound this one.
    if (play_timer_on_ && !play_timer_->is_active()) {
        const qint64 from =
            position >= state_.playback.track_length ? ops_.media_position() : position;
        play_timer_->start_once(next_tick_ms(from, state_.playback.track_length));
    }
}

} // namespace qub
