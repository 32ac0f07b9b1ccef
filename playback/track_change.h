#pragma once

#include "playlist/track_navigation.h"

#include <QObject>
#include <QString>
#include <optional>

namespace qub {

class MediaOps;
class PlaylistStore;
class RepeatControls;
class Transport;
struct PlaybackState;

// What the track buttons and the repeat button show in the main window. MainWindow implements it.
class TrackButtonsView {
public:
    enum class Button { Next, Previous };
    virtual ~TrackButtonsView() = default;
    virtual void show_button_picture(Button button, int index) = 0; // 0 normal, 1 pressed
    // The repeat button shows element `index` of its six pictures.
    virtual void show_repeat_picture(int index) = 0;
    // A repeat mode was applied: the repeat button's tooltip, and the one pop-up item that
    // carries the check mark (`mcirep_no`, `mcirep_one` or `mcirep_all`). The picture comes
    // through show_repeat_picture just before.
    virtual void show_repeat_mode(const QString& tooltip, RepeatMode checked) = 0;
};

// Moving from track to track: the next and previous buttons, the command words that ask for a
// track, what the end of a track leads to under the repeat mode, and the repeat button.
// Widget-free; the window forwards its events here. The transport reports the end of a track
// here, and it shows every mode the repeat controls apply, whoever applied it (the button, the
// pop-up items, the options dialog, the settings file).
class TrackChange final : public QObject {
    Q_OBJECT
public:
    TrackChange(MediaOps& ops, PlaybackState& playback, Transport& transport,
                PlaylistStore& playlist, RepeatControls& repeat, TrackButtonsView& view,
                QObject* parent = nullptr);
    ~TrackChange() override;

    // Only the left button acts. "MCI_NEXT", "MCI_BACK", the letter keys, winding past either
    // end of a track and the end of a track call the releases as a left-button release. A
    // release that acts loads the applied entry it leads to and plays it, whatever the player
    // was doing.
    void next_press(Qt::MouseButton button);
    void next_release(Qt::MouseButton button);
    void previous_press(Qt::MouseButton button);
    void previous_release(Qt::MouseButton button);

    // "ms" followed by n: applied entry n plays, through the next release.
    void play_entry(qint64 n);
    // "6": playback starts over from the applied list's first entry. With an empty editing list
    // the player closes the media and stops with no current file.
    void restart_from_applied();

    // The play timer found the position at the track length.
    void end_of_track();

    void repeat_press(Qt::MouseButton button);
    void repeat_release(Qt::MouseButton button);

private:
    // The index the button leads to, or nullopt when it does not act.
    std::optional<int> destination(TrackButtonsView::Button button) const;
    void press(TrackButtonsView::Button button, Qt::MouseButton mouse);
    void release(TrackButtonsView::Button button, Qt::MouseButton mouse);
    void change_track(TrackButtonsView::Button button);
    void start_loaded_track();
    void show_repeat_mode();

    MediaOps& ops_;
    PlaybackState& playback_;
    Transport& transport_;
    PlaylistStore& playlist_;
    RepeatControls& repeat_;
    TrackButtonsView& view_;
};

} // namespace qub
