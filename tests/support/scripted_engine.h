#pragma once

#include "common/player_state.h"
#include "common/time_source.h"
#include "playback/media_device.h"
#include "playback/media_engine.h"
#include "playback/media_ops.h"
#include "playback/player_ports.h"
#include "playback/transport.h"
#include "tests/support/print_qstring.h"
#include "tests/support/stepping_time.h"

#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace qub::test {

// A media engine for logic tests: items are scripted by path with a length and a picture, and
// the position runs on the test's time source while playing, so that a test steps playback
// exactly and hears nothing. A path that was not scripted, or whose file is gone, fails to
// open. Every command is written down in calls() ("open NAME", "play", "halt", "seek MS",
// "close"; a refused one ends in " refused").
class ScriptedEngine final : public MediaEngine {
public:
    explicit ScriptedEngine(TimeSource& time) : time_(time) {}

    // The item at path opens with this length and picture (empty: sound only).
    void script(const QString& path, qint64 length_ms, QSize picture = {});
    // The open item plays to its end at once.
    void end_now();
    // The sound output goes away (the item halts where it is), and comes back.
    void lose_output();
    void restore_output() { output_gone_ = false; }
    bool output_lost() const override { return open_ && output_gone_; }
    bool playing() const { return playing_; }
    QString open_path() const { return open_ ? path_ : QString(); }
    const QStringList& calls() const { return calls_; }

    bool open(const QString& path) override;
    void close() override;
    State state() const override;
    QString failure() const override { return failure_; }
    qint64 length_ms() const override;
    qint64 position_ms() override;
    QSize picture_size() const override;
    bool play() override;
    bool halt() override;
    bool seek(qint64 ms) override;
    bool show_on(VideoSurface* surface) override;
    bool set_destination(const QRect& rect) override;
    void listen_to_beats(BeatListener* listener) override { beat_listener = listener; }
    void set_volume(double level) override { volume = level; }

    BeatListener* beat_listener = nullptr;
    double volume = 1.0;

private:
    struct Item {
        qint64 length_ms = 0;
        QSize picture;
    };
    const Item* item() const;
    void forget(); // nothing open, no failure
    qint64 position_now() const;
    bool note(const QString& call, bool ok);

    TimeSource& time_;
    std::map<QString, Item> items_;
    QStringList calls_;
    QString path_;
    QString failure_;
    bool open_ = false;
    bool playing_ = false;
    bool output_gone_ = false;
    qint64 position_ = 0;   // where it stands, or where it was when play started
    qint64 started_at_ = 0; // the time play started
};

// A media device on a scripted engine, with stepped time and the player state its operations
// fill. Its media files exist (empty) in a temporary folder, since the player checks that a
// file is still there before it plays on.
class ScriptedPlayer {
public:
    ScriptedPlayer();
    // An empty file `name` in the folder, scripted with this length and picture; its path.
    QString add(const QString& name, qint64 length_ms, QSize picture = {});
    qint64 position() { return ops.media_position(); }
    // The records of `state` a transport touches.
    TransportState transport_state() {
        return {state.playback, state.info, state.skin, state.program.places};
    }

    SteppingTime time;

private:
    std::unique_ptr<ScriptedEngine> owned_;

public:
    ScriptedEngine& engine;
    MediaDevice device;
    PlayerState state;
    NoLyrics lyrics;
    MediaOps ops{device, state.playback, state.program, lyrics};
    QTemporaryDir folder;
};

} // namespace qub::test
