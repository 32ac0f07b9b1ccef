#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

namespace qub {

class LyricsPort;
class MediaDevice;
struct PlaybackState;
struct ProgramState;

// A "where media source" reply read by the player's rule: the whole reply taken as one number
// (blanks skipped) tells whether there is a picture at all; then the four values s1..s4.
struct SourceReading {
    enum class Kind {
        NoPicture, // all zero or empty: the caller's no-picture path
        Picture,   // width and height above 0: the movie window path
        Neither,   // not all zero, yet no positive size: neither path runs
    };
    Kind kind = Kind::NoPicture;
    qint64 s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    qint64 width() const { return s3 - s1; }
    qint64 height() const { return s4 - s2; }
};

SourceReading read_source_rectangle(QStringView reply);

// The picture's rectangle on a full screen with its aspect kept: scaled to the screen's width when
// the picture is wider than high, else to its height, centred on the other axis; each value made
// whole by the nearest-integer rule. A picture wider than high yet narrower than the screen's
// ratio overflows at the top and bottom (y below 0). An empty rectangle for an empty picture.
QRect full_screen_aspect_rect(QSize screen, QSize picture);

// The media operations: the only way the player reaches the media device. Each primitive sends one
// command string under the alias "media" and keeps the device's reply text (last_reply); it
// yields the device's error number, which callers do not act on.
class MediaOps {
public:
    // The lyrics window goes away before a load's retry.
    MediaOps(MediaDevice& device, PlaybackState& playback, const ProgramState& program,
             LyricsPort& lyrics);

    int media_open(const QString& path); // refuses a path with a double quotation mark
    int media_time_ms();
    qint64 media_length();   // numeric reply
    qint64 media_position(); // numeric reply
    // The open item's sound output has gone away ("status media ready" is "false").
    bool media_output_lost();
    // How many commands other than status queries were sent: any of them may have moved the
    // position.
    quint64 commands_sent() const { return commands_sent_; }
    // The text of the last reply (at most 255 characters); empty after a refused open.
    const QString& last_reply() const { return reply_; }
    int media_play();
    int media_pause();
    int media_stop();
    int media_seek(qint64 ms);
    int media_rewind();
    int media_close();
    SourceReading media_source();
    int media_attach(quintptr handle);
    int media_place(int x, int y, int w, int h);
    int media_fill(int w, int h);
    // media_place with full_screen_aspect_rect.
    int media_place_aspect(QSize screen, QSize picture);

    // Opens path and stores its length as the track length; true when it is not 0. With
    // allow_retry, a file that fails is copied to temp.dat in the program folder and opened from
    // there once (the current file keeps its own path).
    bool media_load(const QString& path, bool allow_retry);

private:
    int send(const QString& command);
    qint64 numeric(const QString& command);
    bool open_and_measure(const QString& path);

    MediaDevice& device_;
    PlaybackState& playback_;
    const ProgramState& program_;
    LyricsPort& lyrics_;
    quint64 commands_sent_ = 0;
    QString reply_;
};

} // namespace qub
