/*
 * Keeps the dialog's two controls, repeat on and one-or-all, and turns each change into a `repeat
 * index` of 0, 2 or 4 through apply(). The button, menu and settings paths call the same handlers,
 * so the index follows the controls. Each handler that changes a control applies the resulting
 * mode and emits mode_applied().
 */
#include "playlist/repeat_controls.h"

namespace qub {

RepeatControls::RepeatControls(PlaybackState& playback, QObject* parent)
    : QObject(parent), playback_(playback) {}

RepeatMode RepeatControls::mode() const {
    if (!repeat_on_)
        return RepeatMode::Normal;
    return one_selected_ ? RepeatMode::OneTrack : RepeatMode::AllTracks;
}

QString RepeatControls::tooltip() const {
    // Any index other than 2 or 4 reads as normal play.
    switch (checked_item()) {
    case RepeatMode::OneTrack:
        return QStringLiteral("リピート切替[一曲リピート]");
    case RepeatMode::AllTracks:
        return QStringLiteral("リピート切替[全曲リピート]");
    case RepeatMode::Normal:
        break;
    }
    return QStringLiteral("リピート切替[通常再生]");
}

void RepeatControls::apply(RepeatMode mode) {
    playback_.repeat_index = int(mode);
    Q_EMIT mode_applied();
}

void RepeatControls::set_repeat_on(bool on) {
    if (on == repeat_on_)
        return;
    repeat_on_ = on;
    apply(mode());
}

void RepeatControls::select_one() {
    if (one_selected_)
        return;
    one_selected_ = true;
    apply(RepeatMode::OneTrack);
}

void RepeatControls::select_all() {
    if (!one_selected_)
        return;
    one_selected_ = false;
    apply(RepeatMode::AllTracks);
}

// select_one and select_all apply their own mode even with repeat off, so this last step puts the
// index back to 0; restore(false, true) from the one-track choice applies 4, then 0.
void RepeatControls::restore(bool repeat_on, bool all_selected) {
    set_repeat_on(repeat_on);
    if (all_selected)
        select_all();
    else
        select_one();
    if (!repeat_on_)
        apply(RepeatMode::Normal);
}

void RepeatControls::repeat_release() {
    // Steps through 0, 2 and 4 and wraps, so 4 + 2 = 6 goes back to 0; the index is set first and
    // the handlers below bring the controls to it.
    playback_.repeat_index += 2;
    if (playback_.repeat_index > 5)
        playback_.repeat_index = 0;
    switch (RepeatMode(playback_.repeat_index)) {
    case RepeatMode::Normal:
        set_repeat_on(false);
        break;
    case RepeatMode::OneTrack:
        choose(RepeatMode::OneTrack);
        break;
    case RepeatMode::AllTracks:
        choose(RepeatMode::AllTracks);
        break;
    }
}

void RepeatControls::choose(RepeatMode mode) {
    // Repeat goes on first, so that turning it off again runs the off handling even when it was
    // off already.
    set_repeat_on(true);
    switch (mode) {
    case RepeatMode::Normal:
        set_repeat_on(false);
        break;
    case RepeatMode::OneTrack:
        select_one();
        break;
    case RepeatMode::AllTracks:
        select_all();
        break;
    }
}

} // namespace qub
