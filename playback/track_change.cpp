#include "playback/track_change.h"

#include "common/player_state.h"
#include "common/time_source.h"
#include "playback/media_ops.h"
#include "playback/transport.h"
#include "playlist/playlist_store.h"
#include "playlist/repeat_controls.h"

#include <algorithm>
#include <limits>

namespace qub {

namespace {

using Button = TrackButtonsView::Button;

} // namespace

TrackChange::TrackChange(MediaOps& ops, PlaybackState& playback, Transport& transport,
                         PlaylistStore& playlist, RepeatControls& repeat, TrackButtonsView& view,
                         QObject* parent)
    : QObject(parent), ops_(ops), playback_(playback), transport_(transport), playlist_(playlist),
      repeat_(repeat), view_(view) {
    connect(&repeat_, &RepeatControls::mode_applied, this, &TrackChange::show_repeat_mode);
}

TrackChange::~TrackChange() = default;

void TrackChange::next_press(Qt::MouseButton button) {
    press(Button::Next, button);
}

void TrackChange::next_release(Qt::MouseButton button) {
    release(Button::Next, button);
}

void TrackChange::previous_press(Qt::MouseButton button) {
    press(Button::Previous, button);
}

void TrackChange::previous_release(Qt::MouseButton button) {
    release(Button::Previous, button);
}

std::optional<int> TrackChange::destination(Button button) const {
    const NavigationState now{playback_.play_state, playback_.playlist_last_index,
                              int(playlist_.applied().size()), playback_.current_index};
    return button == Button::Next ? next_track(now) : previous_track(now);
}

void TrackChange::press(Button button, Qt::MouseButton mouse) {
    if (mouse == Qt::LeftButton && destination(button))
        view_.show_button_picture(button, 1);
}

void TrackChange::release(Button button, Qt::MouseButton mouse) {
    if (mouse != Qt::LeftButton)
        return;
    if (const std::optional<int> index = destination(button)) {
        playback_.current_index = *index;
        change_track(button);
    }
}

void TrackChange::play_entry(qint64 n) {
    // The word's number may be anything; the index stays an int.
    constexpr qint64 lowest = qint64(std::numeric_limits<int>::min()) + 1;
    playback_.current_index =
        int(std::clamp<qint64>(n, lowest, std::numeric_limits<int>::max()) - 1);
    next_release(Qt::LeftButton);
}

void TrackChange::change_track(Button button) {
    view_.show_button_picture(button, 0);
    playback_.current_file = playlist_.applied().value(playback_.current_index);
    if (transport_.close_and_load(true))
        start_loaded_track();
}

// A track just loaded starts playing, announced by the character. Also the all-tracks advance,
// where the knob and the menu are already set as playing unless the track ended while paused.
void TrackChange::start_loaded_track() {
    TransportView& view = transport_.view();
    view.set_speech_label({});
    transport_.write_load_display();
    const QString line = transport_.quoted_title_and_play_text();
    view.show_seek_knob(true);
    transport_.apply_face(TransportEvent::Play, FaceMode::Restart);
    transport_.show_picture_after_load();
    transport_.ports().playlist.highlight_current_row();
    playback_.play_state = PlayState::Playing;
    ops_.media_play();
    transport_.ports().lyrics.load_lyrics();
    transport_.enable_play_timer();
    transport_.speak(line);
}

void TrackChange::restart_from_applied() {
    const PlayerPorts& ports = transport_.ports();
    ports.host.hide_message_box();
    if (playlist_.editing_last_index() == -1) {
        transport_.forget_file();
        transport_.disable_play_timer();
        transport_.view().set_speech_label({});
        transport_.view().set_time_display({});
        return;
    }
    playback_.play_state = PlayState::Stopped;
    playback_.current_file = playlist_.applied().value(0);
    // The play timer stops here too: left running after a failed load, it would take the
    // closed device's position 0 for the end of a track.
    if (!transport_.close_and_load(true))
        return;
    transport_.show_picture_after_load();
    transport_.view().set_speech_label({});
    transport_.view().clear_face();
    playback_.current_index = 0;
    ports.playlist.highlight_current_row();
    transport_.play_release(Qt::LeftButton);
}

void TrackChange::end_of_track() {
    // A length of 0 (nothing loaded, after on_load_failed) counts as reached too, so a playlist
    // moves on from an entry that could not play.
    const QStringList& applied = playlist_.applied();
    const EndOfTrack next =
        qub::end_of_track(repeat_.mode(), playback_.current_index, playback_.playlist_last_index,
                          applied.value(0).isEmpty());
    switch (next.step) {
    case EndOfTrack::Step::Next:
        next_release(Qt::LeftButton);
        break;
    case EndOfTrack::Step::NextAndStop:
        next_release(Qt::LeftButton);
        transport_.stop_release(Qt::LeftButton);
        break;
    case EndOfTrack::Step::Restart:
        ops_.media_rewind();
        ops_.media_play();
        transport_.ports().lyrics.load_lyrics();
        break;
    case EndOfTrack::Step::Advance:
        // One load attempt, and a leftover temp.dat stays.
        playback_.current_index = next.index;
        playback_.current_file = applied.value(next.index);
        if (transport_.close_and_load(false))
            start_loaded_track();
        break;
    }
    // Nothing plays now (a file that could not load was alone or last): nothing to watch.
    if (playback_.play_state == PlayState::Stopped)
        transport_.disable_play_timer();
}

void TrackChange::repeat_press(Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        view_.show_repeat_picture(repeat_.pressed_picture());
}

void TrackChange::repeat_release(Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        repeat_.repeat_release();
}

void TrackChange::show_repeat_mode() {
    view_.show_repeat_picture(repeat_.picture());
    view_.show_repeat_mode(repeat_.tooltip(), repeat_.checked_item());
}

} // namespace qub
