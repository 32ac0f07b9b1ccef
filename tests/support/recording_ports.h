#pragma once

#include "common/player_state.h"
#include "playback/player_ports.h"
#include "playback/transport.h"

#include <QList>
#include <QStringList>
#include <map>
#include <string>
#include <utility>

namespace qub::test {

// The parts of the player around playback, as recorders. Every call without a result of its own
// is counted by its name ("load_lyrics", "hide_window", "no_picture", ...) and written to `log` in
// order; faces are kept with their mode ("1 restart", "9 switch"); a line said goes into the
// speech text and straight into the view's label, as the speech writer would end up showing it.
class RecordingPorts final : public Announcer,
                             public LoadPort,
                             public PlaylistPort,
                             public TagPort,
                             public LyricsPort,
                             public MovieWindowPort,
                             public SeekBarPort,
                             public TrackEnd {
public:
    RecordingPorts(PlayerState& state, TransportView& view) : state_(state), view_(view) {}

    PlayerPorts ports() { return {*this, *this, *this, *this, *this, *this}; }

    void apply_face_value(const QString& face, FaceMode mode) override {
        faces.append(face + (mode == FaceMode::Restart ? u" restart" : u" switch"));
    }
    void speak(const QString& text) override {
        state_.speech.text = text;
        state_.speech.position = 0;
        view_.set_speech_label(text);
    }
    bool auto_play() const override { return auto_play_on; }
    void hide_message_box() override { note("hide_message_box"); }
    void enter_single_file_mode() override { note("enter_single_file_mode"); }
    void highlight_current_row() override { highlighted.append(state_.playback.current_index); }
    QString applied_entry(int index) const override { return applied.value(index); }
    void read_tags(const QString&) override { note("read_tags"); }
    QString midi_check(const QString&) override {
        return midi_title.isEmpty() ? QString() : QStringLiteral("MThd");
    }
    QString midi_read(const QString&) override { return midi_title; }
    void load_lyrics() override { note("load_lyrics"); }
    void hide_window() override { note("hide_window"); }
    void set_resync_flag() override { note("resync"); }
    void setup(QSize picture, bool full_screen_step) override {
        movie_setups.append({picture, full_screen_step});
        movie_shown = true;
    }
    void no_picture() override { note("no_picture"); }
    void hide() override {
        note("hide_movie_window");
        movie_shown = false;
    }
    bool shown() const override { return movie_shown; }
    void reset() override { note("reset_seek_bar"); }
    void move_knob(qint64 position) override { knob_moves.append(position); }
    void end_of_track() override { note("end_of_track"); }

    int count(const char* name) const {
        const auto found = calls.find(name);
        return found == calls.end() ? 0 : found->second;
    }
    // The calls in `log` with one of these names, in order.
    QStringList only(const QStringList& names) const {
        QStringList kept;
        for (const QString& call : log)
            if (names.contains(call))
                kept.append(call);
        return kept;
    }

    std::map<std::string, int> calls;
    QStringList log;
    QStringList faces;
    QList<int> highlighted; // the current index at each highlight of the playlist row
    QList<std::pair<QSize, bool>> movie_setups;
    QList<qint64> knob_moves;
    QStringList applied; // what applied_entry answers
    QString midi_title;  // when set, every file is a MIDI file with this title
    bool auto_play_on = false;
    bool movie_shown = false; // the movie window, as setup and hide leave it

private:
    void note(const char* name) {
        ++calls[name];
        log.append(QString::fromLatin1(name));
    }

    PlayerState& state_;
    TransportView& view_;
};

} // namespace qub::test
