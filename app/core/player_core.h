#pragma once

#include "common/command_mailbox.h"
#include "common/dispatcher.h"
#include "common/player_state.h"
#include "playback/media_device.h"
#include "playback/media_ops.h"
#include "playback/playback.h"
#include "playlist/file_intake.h"
#include "playlist/playlist_store.h"
#include "playlist/repeat_controls.h"
#include "skin/face_animator.h"
#include "skin/skin_loader.h"
#include "skin/speech_writer.h"
#include "skin/touch_areas.h"
#include "time/clock_sync.h"
#include "time/sntp_client.h"

#include <memory>

namespace qub {

class ClockWordsPort;
class Dialogs;
class RandomSource;
class SystemClock;
class TimeSource;

// The player without its windows: the command mailbox and its words, the media device, the
// playlist, the transport with its track changes and seek bar, the character's face, speech
// and touch areas, the skin loader and the clock. It works on the player state it is given
// and meets the windows only through the ports below, so tests build it on stepped time with
// recorders for the windows.
class PlayerCore final : private Announcer {
public:
    // What the core runs on.
    struct Services {
        TimeSource& time;
        SystemClock& clock;
        RandomSource& random;
        std::unique_ptr<MediaEngine> engine;
    };
    // The windows and readers as the core's parts see them.
    struct Windows {
        Playback::Views views;
        FaceView& face;
        SpeechView& speech;
        SpeechPort& speech_port;
        SkinWindow& skin;
        LoadPort& load;
        PlaylistPort& playlist;
        TagPort& tags;
        LyricsPort& lyrics;
        MovieWindowPort& movie;
        IntakePort& intake;
        const ClockWordsPort& clock_words;
        Dialogs& dialogs;
    };
    // Registers the words of its parts: the transport's and the track changes' ("MCI_PLAY",
    // "MCI_STOP", "MCI_NEXT", "MCI_BACK", "6", "ms"), the intake's ("32", "oppfile",
    // "oppfolder"), the clock's ("2", "3", "128") and the skin's ("1", "5", "7").
    PlayerCore(PlayerState& state, Services services, const Windows& windows);
    PlayerCore(const PlayerCore&) = delete;
    PlayerCore& operator=(const PlayerCore&) = delete;
    ~PlayerCore() override;

    // The start-up loads, while the main window is hidden. The file of the last run is loaded
    // (not played) and its name becomes the line said once the main window shows.
    void reopen_last_file();
    // The playlist saved at the last exit (default.m3u at `path`), when there is one, becomes
    // the applied and the editing list, and its first entry is loaded in place of the last file.
    void reload_playlist(const QString& path);
    // The main window has shown after a skin load: at start-up she says the name of the loaded
    // file; a track that played while the skin changed plays on under the new skin's face and
    // line.
    void main_window_shown();

    PlayerState& state() { return state_; }
    TimeSource& time() { return time_; }
    CommandMailbox& mailbox() { return mailbox_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    const Dispatcher& dispatcher() const { return dispatcher_; }
    MediaDevice& device() { return device_; }
    MediaOps& media() { return media_; }
    PlaylistStore& playlist() { return playlist_; }
    RepeatControls& repeat() { return repeat_; }
    const RepeatControls& repeat() const { return repeat_; }
    Playback& playback() { return playback_; }
    Transport& transport() { return playback_.transport(); }
    TrackChange& tracks() { return playback_.tracks(); }
    SeekBar& seek_bar() { return playback_.seek_bar(); }
    SkinTables& skin_tables() { return skin_tables_; }
    FaceAnimator& face() { return face_; }
    SpeechWriter& speech() { return speech_; }
    TouchAreas& touch() { return touch_; }
    SkinLoader& loader() { return loader_; }
    FileIntake& intake() { return intake_; }
    SntpClient& sntp() { return sntp_; }
    ClockSync& clock_sync() { return clock_sync_; }

private:
    void apply_face_value(const QString& face, FaceMode mode) override;
    void speak(const QString& text) override;
    // A start-up load of the current file: loaded, the seek bar set for its length, nothing
    // said yet, the face and the speech area empty.
    void load_at_start(const QString& name_to_say);

    PlayerState& state_;
    TimeSource& time_;
    CommandMailbox mailbox_;
    Dispatcher dispatcher_;
    MediaDevice device_;
    MediaOps media_;
    PlaylistStore playlist_;
    RepeatControls repeat_;
    SkinTables skin_tables_;
    FaceAnimator face_;
    SpeechWriter speech_;
    TouchAreas touch_;
    SkinLoader loader_;
    Playback playback_;
    FileIntake intake_;
    SntpClient sntp_;
    ClockSync clock_sync_; // after sntp_: it stops listening before sntp_ is torn down
};

} // namespace qub
