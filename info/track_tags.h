#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace qub {

// The fields the tag readers give, in the order the information window shows them.
enum class TagField { Title, Artist, Album, Comment, Year, Genre, Track };
inline constexpr int kTagFieldCount = 7;

// A field's text and the tag it came from ("id3v2.3", "id3v1.1", "ape", "vorbis", "asf",
// "riff-info", "aiff", "mp4", "quicktime"); both empty when no tag of the file has the field.
struct TagValue {
    QString text;
    QString source;
    bool operator==(const TagValue&) const = default;
};

// The text before its first NUL, then without the blanks and NULs at its end. A text of blanks
// and NULs only keeps what stands before its first NUL (so a field of blanks stays blanks).
QString tag_trim(const QString& text);

// The ID3 version 1 block in a file's last 128 bytes, read as the information window has always
// read it. A field is left out (nullopt) when it starts with NUL, the genre when its number
// names none, the track unless the block is of version 1.1.
struct Id3v1Block {
    QString marker; // the first three bytes, trimmed: "TAG" for a tag
    QString title;  // the title field, trimmed; read whatever the marker says
    std::array<std::optional<QString>, kTagFieldCount> fields;
    QString source; // "id3v1", or "id3v1.1" when the block holds a track number

    // The marker reads "TAG" or "tag": the block's title is the track's title. (Only "TAG"
    // makes the window show the fields.)
    bool names_title() const { return marker == u"TAG" || marker == u"tag"; }
};

// Everything the tags of one media file say.
struct TrackTags {
    // Each field from the first tag that has it: ID3 version 2, APE, the container's own tag
    // (Vorbis comments, ASF, MP4 or QuickTime atoms, RIFF INFO, AIFF text chunks), then an ID3
    // version 1 block whose marker is "TAG". Blank values count as missing.
    std::array<TagValue, kTagFieldCount> fields;
    // The block when the file is longer than 128 bytes, whether or not it is a tag.
    std::optional<Id3v1Block> id3v1;
    // Some tag other than ID3 version 1 gave a field.
    bool beyond_id3v1 = false;
    // An embedded picture, the front cover when there are several: JPEG, PNG, GIF or BMP bytes.
    QByteArray picture;

    const TagValue& operator[](TagField field) const {
        return fields[static_cast<std::size_t>(field)];
    }
};

// The file name extension of a picture's kind: ".jpg", ".png", ".gif" or ".bmp"; "" for other
// bytes.
QString picture_extension(QByteArrayView picture);

// Reads the tags of a media file, recognised by its first bytes whatever its name. A missing
// or unreadable file gives no tags; a damaged tag gives the fields read before the damage.
TrackTags read_track_tags(const QString& path);

} // namespace qub
