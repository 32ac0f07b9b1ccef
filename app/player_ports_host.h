#pragma once

#include "playback/player_ports.h"
#include "skin/speech_writer.h"

namespace qub {

class Form3;
class Form4;
class Form9;
class Karaoke;
class MediaInfo;
class Movie;
class msgboxF;
struct PlayerState;

// The player's windows and readers as the ports of playback: the auto-play option and the
// message box, the playlist window, the tag readers, the lyrics and the movie window; and for
// the speech writer, its option and the scratch copy of a failed load. It only keeps
// references, so it may be built before the parts it names.
class MainPlayerPorts final : public LoadHost,
                              public PlaylistPort,
                              public TagPort,
                              public LyricsPort,
                              public MovieWindowPort,
                              public SpeechHost {
public:
    struct Parts {
        PlayerState& state;
        Form4& options;
        msgboxF& message_box;
        Form3& playlist;
        MediaInfo& info;
        Karaoke& karaoke;
        Form9& lyrics_window;
        Movie& movie;
    };
    explicit MainPlayerPorts(const Parts& parts) : parts_(parts) {}

    bool auto_play() const override;
    void hide_message_box() override;
    void enter_single_file_mode() override;
    void highlight_current_row() override;
    QString applied_entry(int index) const override;
    void id3_read(const QString& path) override;
    QString midi_check(const QString& path) override;
    QString midi_read(const QString& path) override;
    void kasik() override;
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
