#pragma once

#include <QString>
#include <array>

namespace qub {

struct TrackInfoState;

// The text before its first NUL, then without the blanks and NULs at its end. A text of blanks
// and NULs only keeps what stands before its first NUL (so a field of blanks stays blanks).
QString tag_trim(const QString& text);

// The file name of a path: after its last "\" or "/", then after its last NUL when it holds one.
QString CFn(const QString& path);

// "MThd" when the file is longer than 20 bytes and starts with "MThd"; "" otherwise, also when
// it cannot be read.
QString midi_check(const QString& path);

// One read-only box of the information window; a box with a value shows white, an empty one
// grey.
struct InfoBox {
    QString text;
    bool white = false;
    bool operator==(const InfoBox&) const = default;
};

// The information window as the tag readers see it. TrackInfoWindow implements it.
class InfoView {
public:
    virtual ~InfoView() = default;
    virtual void show_caption(const QString& caption) = 0;
    virtual void show_box(int index, const InfoBox& box) = 0; // 0 title … 3 comment
};

// The tag readers: `id3_read` (the ID3 version 1 block in the last 128 bytes) and `midi_read`
// (the title text of a standard MIDI file's first track). They keep the four boxes of the
// information window, which the lyrics loader reads back as the track's title and artist, and
// write the tag fields of the player state. Read errors skip the failing step quietly.
class MediaInfo {
public:
    enum Box { Title, Artist, Album, Comment, kBoxCount };

    MediaInfo(TrackInfoState& info, InfoView& view);

    // Sets the caption and the tag fields and, when a block is read, the four boxes.
    void id3_read(const QString& path);
    // The title of a MIDI file, shown in the title box when the file has one; the file's name
    // when it has none; "" when the file is missing or is no MIDI file.
    QString midi_read(const QString& path);

    const InfoBox& box(Box index) const { return boxes_[index]; }
    const QString& caption() const { return caption_; }

    static QString caption_for(const QString& path);

private:
    void set_box(int index, InfoBox box);

    TrackInfoState& info_;
    InfoView& view_;
    QString caption_;
    std::array<InfoBox, kBoxCount> boxes_;
};

} // namespace qub
