/*
 * Fills the information window's boxes from a media file's tags or from the first track of a MIDI
 * file. Each box is kept in boxes_ and passed to the view through set_box, and the player state's
 * tag title is set along the way. read_tags first clears the tag title and the kept tags, so an
 * early return leaves them empty.
 */
#include "info/media_info.h"

#include "common/file_io.h"
#include "common/player_state.h"
#include "common/text_codec.h"
#include "common/text_util.h"

#include <QFile>
#include <QFileInfo>

namespace qub {

namespace {

constexpr qint64 kId3v1Size = 128;
// Box index i shows tags.fields[i], which holds only while both enums list the same fields in the
// same order.
static_assert(MediaInfo::kBoxCount == kTagFieldCount && MediaInfo::Track == int(TagField::Track),
              "the boxes show the tag fields in their order");

} // namespace

QString CFn(const QString& path) {
    QString name = file_name_part(path);
    const qsizetype nul = name.lastIndexOf(QChar(0));
    if (nul >= 0)
        name = name.mid(nul + 1);
    return name;
}

QString midi_check(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 20)
        return {};
    return file.read(4) == "MThd" ? QStringLiteral("MThd") : QString();
}

MediaInfo::MediaInfo(TrackInfoState& info, InfoView& view) : info_(info), view_(view) {}

QString MediaInfo::caption_for(const QString& path) {
    return u"MP3/MIDI 情報：" + file_name_part(path);
}

void MediaInfo::set_box(int index, InfoBox box) {
    boxes_[static_cast<std::size_t>(index)] = box;
    view_.show_box(index, box);
}

void MediaInfo::read_tags(const QString& path) {
    info_.tag_title.reset();
    tags_ = {};
    caption_ = caption_for(path);
    view_.show_caption(caption_);
    // An ID3 version 1 block takes 128 bytes, so a file no longer than that is not read for tags
    // and its boxes stay as they were.
    if (path.isEmpty() || QFileInfo(path).size() <= kId3v1Size)
        return;
    tags_ = read_track_tags(path);
    const TrackTags& tags = tags_;
    if (tags.id3v1 && tags.id3v1->names_title())
        info_.tag_title = tags.id3v1->title;
    const TagValue& title = tags[TagField::Title];
    // An ID3 version 1 title counts only when names_title(); the merged title replaces it when
    // non-empty and taken from another tag.
    const bool title_from_id3v1 = tags.id3v1 && title.source == tags.id3v1->source;
    if (!title.text.isEmpty() && !title_from_id3v1)
        info_.tag_title = title.text;
    if (tags.beyond_id3v1) {
        for (int i = 0; i < kBoxCount; ++i) {
            const TagValue& value = tags.fields[static_cast<std::size_t>(i)];
            set_box(i, {value.text, true, value.source});
        }
    } else if (tags.id3v1) {
        show_id3v1_block(*tags.id3v1);
    }
}

void MediaInfo::show_id3v1_block(const Id3v1Block& block) {
    for (int i = 0; i < kBoxCount; ++i) {
        const std::optional<QString>& value = block.fields[static_cast<std::size_t>(i)];
        // Each box is set: white with its field when the marker is "TAG" and the field is present,
        // else an empty grey box.
        if (block.marker == u"TAG" && value)
            set_box(i, {*value, true, block.source});
        else
            set_box(i, {});
    }
}

QString MediaInfo::midi_read(const QString& path) {
    if (!QFile::exists(path))
        return {};
    const QByteArray bytes = read_file_bytes(path).value_or(QByteArray());
    // The bytes need only hold "MThd" somewhere, unlike midi_check, which wants it at the start.
    if (!bytes.contains("MThd"))
        return {};
    QString title;
    const qsizetype track = bytes.indexOf("MTrk");
    if (track >= 0) {
        const qsizetype next_track = bytes.indexOf("MTrk", track + 1);
        const qsizetype text = bytes.indexOf("\xFF\x01", track);
        const qsizetype name = bytes.indexOf("\xFF\x03", track);
        qsizetype event = text < 0 ? name : name < 0 ? text : std::min(text, name);
        // The earliest text (FF 01) or name (FF 03) event counts only if it lies before the next
        // "MTrk", that is, inside the first track.
        if (event >= 0 && next_track >= 0 && event >= next_track)
            event = -1;
        if (event >= 0 && event + 2 < bytes.size()) {
            // The single byte after the event type is taken as the length; mid stops at the file's
            // end if fewer bytes remain.
            const auto length = static_cast<unsigned char>(bytes[event + 2]);
            title = decode_cp932(bytes.mid(event + 3, length));
        }
    }
    if (title.isEmpty())
        return CFn(path);
    set_box(Title, {title, true, QStringLiteral("midi")});
    return title;
}

} // namespace qub
