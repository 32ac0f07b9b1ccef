#pragma once

#include <QSize>
#include <QString>

namespace qub {

// The parts of the player beyond playback that the loads, the buttons, the track changes and
// the seek bar reach. The application answers them with its windows and readers; tests answer
// them with recorders.

// How apply face value treats a running face animation.
enum class FaceMode { Restart, SwitchIfRunning };

// The character: a face value from the skin, and a line to say through the speech writer.
class Announcer {
public:
    virtual ~Announcer() = default;
    virtual void apply_face_value(const QString& face, FaceMode mode) = 0;
    virtual void speak(const QString& text) = 0;
};

// What a load asks of the rest of the main window.
class LoadPort {
public:
    virtual ~LoadPort() = default;
    virtual bool auto_play() const = 0; // "ロード後自動再生" is on
    virtual void hide_message_box() = 0;
};

// The playlist as the loads see it.
class PlaylistPort {
public:
    virtual ~PlaylistPort() = default;
    // A single file: both lists emptied, "全削除" and "適用" disabled.
    virtual void enter_single_file_mode() = 0;
    virtual void highlight_current_row() = 0; // the editor marks the current index
    virtual QString applied_entry(int index) const = 0;
};

// The tag readers behind the title rule.
class TagPort {
public:
    virtual ~TagPort() = default;
    virtual void read_tags(const QString& path) = 0;     // fills the tag title
    virtual QString midi_check(const QString& path) = 0; // "MThd" for a MIDI file
    virtual QString midi_read(const QString& path) = 0;  // its title
};

// The lyrics: the loader `load_lyrics`, its window, and the flag that starts them over after a
// jump.
class LyricsPort {
public:
    virtual ~LyricsPort() = default;
    virtual void load_lyrics() = 0;
    virtual void hide_window() = 0;
    virtual void set_resync_flag() = 0;
};

// Where no lyrics are shown (the command-line tools).
class NoLyrics final : public LyricsPort {
public:
    void load_lyrics() override {}
    void hide_window() override {}
    void set_resync_flag() override {}
};

// The movie window: its set-up for a picture (with or without the return to full screen), the
// no-picture path, hiding it, and whether it is shown.
class MovieWindowPort {
public:
    virtual ~MovieWindowPort() = default;
    virtual void setup(QSize picture, bool full_screen_step) = 0;
    virtual void no_picture() = 0;
    // Hides the movie window and forgets it: the next picture opens it afresh.
    virtual void hide() = 0;
    virtual bool shown() const = 0;
};

struct PlayerPorts {
    Announcer& announcer;
    LoadPort& host;
    PlaylistPort& playlist;
    TagPort& tags;
    LyricsPort& lyrics;
    MovieWindowPort& movie;
};

} // namespace qub
