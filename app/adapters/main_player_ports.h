#pragma once

#include "playback/player_ports.h"
#include "skin/speech_writer.h"

namespace qub {

class PlaylistWindow;
class LyricsWindow;
class Karaoke;
class MediaInfo;
class MovieWindows;
class MessageBox;
class TrayIcon;
struct PlayerState;

// The player's windows and readers as the ports of playback: the auto-play option and the
// message box, the playlist window, the tag readers (whose title the tray icon's tooltip
// follows), the lyrics and the movie window; and for
// the speech writer, its option and the scratch copy of a failed load. It only keeps
// references, so it may be built before the parts it names.
class MainPlayerPorts final : public LoadPort,
                              public PlaylistPort,
                              public TagPort,
                              public LyricsPort,
                              public MovieWindowPort,
                              public SpeechPort {
public:
    struct Parts {
        PlayerState& state;
        MessageBox& message_box;
        PlaylistWindow& playlist;
        MediaInfo& info;
        Karaoke& karaoke;
        LyricsWindow& lyrics_window;
        MovieWindows& movie;
        TrayIcon& tray;
    };
    explicit MainPlayerPorts(const Parts& parts) : parts_(parts) {}

    bool auto_play() const override;
    void hide_message_box() override;
    void enter_single_file_mode() override;
    void highlight_current_row() override;
    QString applied_entry(int index) const override;
    void read_tags(const QString& path) override;
    QString midi_check(const QString& path) override;
    QString midi_read(const QString& path) override;
    void load_lyrics() override;
    void hide_window() override;
    void set_resync_flag() override;
    void setup(QSize picture, bool full_screen_step) override;
    void no_picture() override;
    void hide() override;
    bool shown() const override;
    bool instant() const override;
    void delete_scratch() override;

private:
    Parts parts_;
};

} // namespace qub
