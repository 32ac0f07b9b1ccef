#pragma once

#include "common/player_state.h"
#include "playback/playback.h"
#include "playlist/playlist_store.h"
#include "playlist/repeat_controls.h"
#include "tests/support/recording_ports.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted_engine.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace qub::test {

class RecordingTrackView final : public TrackButtonsView {
public:
    void show_button_picture(Button button, int index) override { pictures[button] = index; }
    void show_repeat_picture(int index) override { repeat_picture = index; }
    void show_repeat_mode(const QString& text, RepeatMode checked) override {
        tooltip = text;
        checked_item = checked;
    }

    std::map<Button, int> pictures;
    int repeat_picture = -1;
    QString tooltip;
    std::optional<RepeatMode> checked_item;
};

// A bar and a knob as wide as the default skin's.
class RecordingSeekView final : public SeekBarView {
public:
    int bar_width() const override { return bar; }
    int knob_width() const override { return knob; }
    int knob_left() const override { return left; }
    void set_knob_left(int x) override { left = x; }
    void show_knob_picture(int index) override { knob_picture = index; }
    void show_wind_picture(WindButton button, int index) override { wind_pictures[button] = index; }

    int bar = 192;
    int knob = 16;
    int left = 0;
    int knob_picture = 0;
    std::map<WindButton, int> wind_pictures;
};

// The playlist port on a real playlist store, keeping the current index at each highlight of
// the playlist row.
class StorePlaylist final : public PlaylistPort {
public:
    explicit StorePlaylist(PlaylistStore& store, const PlayerState& state)
        : store_(store), state_(state) {}
    void enter_single_file_mode() override { store_.enter_single_file_mode(); }
    void highlight_current_row() override { highlighted.append(state_.playback.current_index); }
    QString applied_entry(int index) const override { return store_.applied().value(index); }

    QList<int> highlighted;

private:
    PlaylistStore& store_;
    const PlayerState& state_;
};

inline constexpr qint64 kShortMs = 1500;
inline constexpr qint64 kLongMs = 30000;

// The transport, the track change and the seek bar on a scripted engine with stepped time. The
// applied list holds tone.wav and tone.ogg (1.5 s each) and long.wav (30 s).
class NavigationRig : public ::testing::Test {
protected:
    void SetUp() override;

    PlayerState& state() { return player.state; }
    qint64 position() { return player.position(); }
    bool playing() const { return player.engine.playing(); }
    SteppingTime& time() { return player.time; }

    // The three entries become the applied and the editing list.
    void use_list();
    // Entry `index` loaded as a file intake from the list would, then played, or played and
    // paused, as `play_state` says.
    void start(int index, PlayState play_state);
    // A single file, loaded and played.
    void start_single(const QString& path);
    // The loaded track runs out and the play timer finds its end.
    void play_to_end();
    // A file in the program folder that the device cannot open.
    QString unreadable_file();
    // Entry `index` has been loaded and plays.
    void expect_playing(int index);

    // The lyrics loads ("load_lyrics") and resyncs ("resync"), in order.
    QStringList lyrics_calls() const {
        return record.only({QStringLiteral("resync"), QStringLiteral("load_lyrics")});
    }
    QStringList& faces() { return record.faces; }
    QList<int>& highlighted() { return store_port.highlighted; }

    ScriptedPlayer player;
    RecordingView view;
    RecordingPorts record{player.state, view};
    PlaylistStore playlist{player.state.playback};
    StorePlaylist store_port{playlist, player.state};
    RepeatControls repeat{player.state.playback};
    RecordingTrackView track_view;
    RecordingSeekView seek_view;
    Playback playback{player.ops,
                      player.transport_state(),
                      player.time,
                      {view, track_view, seek_view},
                      {record, record, store_port, record, record, record},
                      playlist,
                      repeat};
    Transport& transport = playback.transport();
    TrackChange& tracks = playback.tracks();
    SeekBar& seek = playback.seek_bar();

    QStringList entries;
};

} // namespace qub::test
