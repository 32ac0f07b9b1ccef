#pragma once

#include "common/player_state.h"
#include "playlist/track_navigation.h"

#include <QObject>
#include <QString>

namespace qub {

// The repeat mode as the options dialog holds it: the check box "リピート再生" and the choices
// "一曲" and "全曲". The repeat button, the menu items "通常再生", "一曲のみ" and "全曲再生" and
// the settings file change the mode only through these controls' handlers, as the dialog's own
// clicks do. Setting a control to the value it
// already has runs no handler. Every applied mode sets the `repeat index` of the player state
// and emits mode_applied(); views then show picture(), tooltip() and checked_item().
class RepeatControls final : public QObject {
    Q_OBJECT
public:
    explicit RepeatControls(PlaybackState& playback, QObject* parent = nullptr);

    // The controls.
    bool repeat_on() const { return repeat_on_; }       // "リピート再生"
    bool one_selected() const { return one_selected_; } // "一曲"; else "全曲"
    bool options_enabled() const { return repeat_on_; } // "一曲" and "全曲"

    // The mode the end of a track reads.
    RepeatMode mode() const;

    // The repeat button's picture, normal and while pressed.
    int picture() const { return playback_.repeat_index; }
    int pressed_picture() const { return playback_.repeat_index + 1; }
    QString tooltip() const;
    // The mode whose menu item carries the check mark.
    RepeatMode checked_item() const { return RepeatMode(playback_.repeat_index); }

    // Handlers of the dialog's controls; also used by the settings file.
    void set_repeat_on(bool on);
    void select_one();
    void select_all();

    // The settings file's restore: "リピート再生" set, then "全曲" or "一曲" selected; with
    // repeat off the mode ends as normal whichever choice is selected.
    void restore(bool repeat_on, bool all_selected);

    // The repeat button's release: normal -> one track -> all tracks -> normal.
    void repeat_release();
    // The pop-up menu items "通常再生", "一曲のみ" and "全曲再生".
    void choose(RepeatMode mode);

Q_SIGNALS:
    void mode_applied();

private:
    void apply(RepeatMode mode);

    PlaybackState& playback_;
    bool repeat_on_ = false;
    bool one_selected_ = true;
};

} // namespace qub
