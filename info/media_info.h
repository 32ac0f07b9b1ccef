#pragma once

#include "info/track_tags.h"

#include <QString>
#include <array>

namespace qub {

struct TrackInfoState;

// The file name of a path: after its last "\" or "/", then after its last NUL when it holds one.
QString CFn(const QString& path);

// "MThd" when the file is longer than 20 bytes and starts with "MThd"; "" otherwise, also when
// it cannot be read.
QString midi_check(const QString& path);

// One read-only box of the information window, and the tag its value came from. A box shows
// white when the file's tags gave it, grey when they did not (as for a file without tags).
struct InfoBox {
    QString text;
    bool white = false;
    QString source;
    bool operator==(const InfoBox&) const = default;
};

// The information window as the tag readers see it. TrackInfoWindow implements it.
class InfoView {
public:
    virtual ~InfoView() = default;
    virtual void show_caption(const QString& caption) = 0;
    virtual void show_box(int index, const InfoBox& box) = 0; // a MediaInfo::Box
};

// The tag readers behind the information window: `read_tags` (every tag of the file, the ID3
// version 1 block at its end among them) and `midi_read` (the title text of a standard MIDI
// file's first track). They keep the window's boxes, which the lyrics loader reads back as the
// track's title and artist, and the tag title of the player state. Read errors skip the
// failing step quietly.
class MediaInfo {
public:
    enum Box { Title, Artist, Album, Comment, Year, Genre, Track, kBoxCount };

    MediaInfo(TrackInfoState& info, InfoView& view);

    // Sets the caption and the tag title and, for a file longer than 128 bytes, the boxes. A
    // file whose only tag is an ID3 version 1 block shows it as the window always has: a field
    // starting with NUL grey, every box grey unless the marker is "TAG". A file with other tags
    // shows each field from the tag that wins it, white even where no tag has it.
    void read_tags(const QString& path);
    // The title of a MIDI file, shown in the title box when the file has one; the file's name
    // when it has none; "" when the file is missing or is no MIDI file.
    QString midi_read(const QString& path);

    const InfoBox& box(Box index) const { return boxes_[index]; }
    const QString& caption() const { return caption_; }
    // What the tags of the file last given to read_tags say (nothing when it stopped early).
    const TrackTags& tags() const { return tags_; }

    static QString caption_for(const QString& path);

private:
    void set_box(int index, InfoBox box);
    void show_id3v1_block(const Id3v1Block& block);

    TrackInfoState& info_;
    InfoView& view_;
    QString caption_;
    std::array<InfoBox, kBoxCount> boxes_;
    TrackTags tags_;
};

} // namespace qub
