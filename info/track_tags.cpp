/*
 * Gathers the title, artist, album, comment, year, genre, track and a cover picture of a media
 * file. read_track_tags reads the trailing ID3v1 block and sniffs the first 64 bytes to pick a
 * container. TagLib, with local subclasses for AVI chunks and AIFF text chunks, then fills a
 * Reading with that container's tags in priority order, and a "TAG" ID3v1 block is added last.
 * Each field takes the first non-blank text across those tags, together with that tag's source
 * name. Latin-1 ID3v2 frames and RIFF INFO chunks are decoded through decode_tag_text by TagLib
 * handlers that are installed once for the whole process.
 */
#include "info/track_tags.h"

#include "common/text_codec.h"
#include "common/text_util.h"
#include "info/quicktime_text.h"
#include "info/tag_text.h"

#include <QFile>
#include <QtEndian>
#include <taglib/aifffile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>
#include <vector>

namespace qub {

namespace {

using Fields = std::array<QString, kTagFieldCount>;

// The ID3v1 block is a fixed 128 bytes at the very end of the file.
constexpr qint64 kId3v1Size = 128;
constexpr int kFrontCover = 3; // the picture type of a front cover in ID3, FLAC and ASF

QString from_taglib(const TagLib::String& text) {
    // to8Bit(true) yields UTF-8, which fromStdString reads as UTF-8.
    return QString::fromStdString(text.to8Bit(true));
}

TagLib::String to_taglib(const QString& text) {
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

QString number_text(unsigned int number) {
    // TagLib reports a missing year or track as 0, which becomes an empty field here.
    return number == 0 ? QString() : QString::number(number);
}

Fields fields_of(const TagLib::Tag& tag) {
    return {from_taglib(tag.title()),   from_taglib(tag.artist()), from_taglib(tag.album()),
            from_taglib(tag.comment()), number_text(tag.year()),   from_taglib(tag.genre()),
            number_text(tag.track())};
}

// Texts in frames and chunks may end with a NUL, as TagLib's own readers expect.
QString text_before_nul(const TagLib::ByteVector& data) {
    return nul_cut(decode_tag_text(QByteArrayView(data.data(), data.size())));
}

// TagLib reads ID3 version 2 frames marked Latin-1 and RIFF INFO chunks with fixed encodings;
// these put our rule in their place.
class Id3v2TextRule final : public TagLib::ID3v2::Latin1StringHandler {
public:
    // The decoded text goes back to TagLib as UTF-8, so TagLib's String holds exactly what
    // decode_tag_text chose.
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        return to_taglib(text_before_nul(data));
    }
};

class RiffInfoTextRule final : public TagLib::RIFF::Info::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        return to_taglib(text_before_nul(data));
    }
};

// TagLib keeps these handlers globally as pointers. The static objects outlive every read, and the
// static initialiser installs them only on the first call, so calling this before each read costs
// nothing after that.
void use_our_text_rule() {
    static const Id3v2TextRule id3v2_rule;
    static const RiffInfoTextRule riff_info_rule;
    static const bool installed = [] {
        TagLib::ID3v2::Tag::setLatin1StringHandler(&id3v2_rule);
        TagLib::RIFF::Info::Tag::setStringHandler(&riff_info_rule);
        return true;
    }();
    Q_UNUSED(installed);
}

// What the tags of a file say, in the order in which they win.
struct Reading {
    struct Found {
        QString source;
        Fields fields;
    };
    // Filled in the order add is called, so an earlier entry wins every field it has text for.
    std::vector<Found> tags;
    QByteArray picture;

    // A tag whose fields are all blank is never recorded, so it can neither win a field nor count
    // towards beyond_id3v1.
    void add(const QString& source, const Fields& fields) {
        if (std::any_of(fields.begin(), fields.end(),
                        [](const QString& f) { return !f.trimmed().isEmpty(); }))
            tags.push_back({source, fields});
    }
    void add(const QString& source, const TagLib::Tag* tag) {
        if (tag != nullptr)
            add(source, fields_of(*tag));
    }
    // Pictures in a tag's order as (type, bytes): its front cover, else its first one.
    template <typename Pictures> void add_picture(const Pictures& pictures) {
        // The first tag that yields a recognised picture keeps it, and later tags are ignored.
        if (!picture.isEmpty())
            return;
        QByteArray first;
        for (const auto& [type, bytes] : pictures) {
            const QByteArray data(bytes.data(), bytes.size());
            // Only bytes starting with a known image signature count.
            if (picture_extension(data).isEmpty())
                continue;
            // For example, with (type 0, PNG) then (type 3, JPEG) the JPEG wins; with (0, PNG)
            // then (4, BMP) the PNG wins as the first one.
            if (type == kFrontCover) {
                picture = data;
                return;
            }
            if (first.isEmpty())
                first = data;
        }
        // Stays empty when no picture was recognised, so the next tag still gets a try.
        picture = first;
    }
};

using PictureList = std::vector<std::pair<int, TagLib::ByteVector>>;

void add_id3v2(Reading& reading, TagLib::ID3v2::Tag* tag) {
    if (tag == nullptr)
        return;
    // The source reads, for example, "id3v2.3" or "id3v2.4", from the tag header's major version.
    reading.add(u"id3v2." + QString::number(tag->header()->majorVersion()), tag);
    PictureList pictures;
    // Only frames that really are attached-picture frames are taken.
    for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
        if (const auto* apic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame))
            pictures.emplace_back(int(apic->type()), apic->picture());
    }
    reading.add_picture(pictures);
}

void add_xiph(Reading& reading, TagLib::Ogg::XiphComment* comment) {
    if (comment == nullptr)
        return;
    reading.add(QStringLiteral("vorbis"), comment);
    PictureList pictures;
    for (TagLib::FLAC::Picture* picture : comment->pictureList())
        pictures.emplace_back(int(picture->type()), picture->data());
    reading.add_picture(pictures);
}

// An AVI file's top-level chunks: its INFO list and an ID3 chunk. TagLib has no AVI reader, but
// its RIFF walk serves.
class AviFile final : public TagLib::RIFF::File {
public:
    // RIFF sizes are little-endian.
    explicit AviFile(TagLib::IOStream* stream) : TagLib::RIFF::File(stream, LittleEndian) {}
    // Only the chunks are read: the file as a whole offers no tag, properties or saving.
    TagLib::Tag* tag() const override { return nullptr; }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    bool save() override { return false; }

    // Tags are added in chunk order, so an earlier ID3 chunk or INFO list wins over a later one.
    void read_tags(Reading& reading) {
        for (unsigned int i = 0; i < chunkCount(); ++i) {
            const TagLib::ByteVector name = chunkName(i);
            if (name == "id3 " || name == "ID3 ") {
                // The tag reads its frames from the file at the chunk's offset, and add takes a
                // copy of its fields before the tag goes out of scope.
                TagLib::ID3v2::Tag id3v2(this, chunkOffset(i));
                add_id3v2(reading, &id3v2);
            } else if (name == "LIST" && list_type(i) == "INFO") {
                const TagLib::RIFF::Info::Tag info(chunkData(i));
                reading.add(QStringLiteral("riff-info"), &info);
            }
        }
    }

private:
    // The first four bytes of a LIST chunk, without reading the rest (the "movi" list holds
    // the whole film).
    TagLib::ByteVector list_type(unsigned int i) {
        // A LIST shorter than its 4-byte type has no type at all.
        if (chunkDataSize(i) < 4)
            return {};
        seek(chunkOffset(i));
        return readBlock(4);
    }
};

// An AIFF file with the text chunks TagLib leaves unread: "NAME", "AUTH" and "ANNO".
class AiffFile final : public TagLib::RIFF::AIFF::File {
public:
    // The false asks for no audio properties, only the chunk layout.
    explicit AiffFile(TagLib::IOStream* stream) : TagLib::RIFF::AIFF::File(stream, false) {}

    Fields text_chunks() {
        Fields fields;
        for (unsigned int i = 0; i < chunkCount(); ++i) {
            const std::optional<TagField> field = field_of_chunk(chunkName(i));
            // The first chunk of each kind fills its field, and later duplicates are skipped.
            if (!field || !fields[static_cast<std::size_t>(*field)].isEmpty())
                continue;
            const TagLib::ByteVector data = chunkData(i);
            fields[static_cast<std::size_t>(*field)] =
                nul_cut(decode_tag_text(QByteArrayView(data.data(), data.size())));
        }
        return fields;
    }

private:
    static std::optional<TagField> field_of_chunk(const TagLib::ByteVector& name) {
        if (name == "NAME")
            return TagField::Title;
        if (name == "AUTH")
            return TagField::Artist;
        if (name == "ANNO")
            return TagField::Comment;
        return std::nullopt;
    }
};

enum class Container { Mpeg, Wave, Avi, Aiff, Ogg, Flac, Asf, Mp4, Other };

// head holds at most the file's first 64 bytes, and the checks run in order. A leading "ID3"
// counts as MPEG whatever follows it.
Container container_of(QByteArrayView head) {
    static constexpr char kAsfHeader[] = "\x30\x26\xB2\x75\x8E\x66\xCF\x11";
    if (head.startsWith("ID3"))
        return Container::Mpeg;
    // An MPEG audio frame header: eleven sync bits and a layer (ADTS, with layer 0, would send
    // TagLib's search for a tag through the whole file).
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
        (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0 &&
        (static_cast<unsigned char>(head[1]) & 0x06) != 0)
        return Container::Mpeg;
    // Bytes 4 to 7 hold the RIFF size; the form type is at 8 to 11.
    if (head.size() >= 12 && head.startsWith("RIFF")) {
        if (head.sliced(8, 4) == "WAVE")
            return Container::Wave;
        if (head.sliced(8, 4) == "AVI ")
            return Container::Avi;
    }
    if (head.size() >= 12 && head.startsWith("FORM") &&
        (head.sliced(8, 4) == "AIFF" || head.sliced(8, 4) == "AIFC"))
        return Container::Aiff;
    if (head.startsWith("OggS"))
        return Container::Ogg;
    if (head.startsWith("fLaC"))
        return Container::Flac;
    if (head.startsWith(QByteArrayView(kAsfHeader, 8)))
        return Container::Asf;
    // A QuickTime or MP4 file starts with an atom: a 4-byte size, then its type at bytes 4 to 7.
    if (head.size() >= 8) {
        const QByteArrayView atom = head.sliced(4, 4);
        for (const char* name : {"ftyp", "moov", "mdat", "free", "wide", "skip", "pnot"}) {
            if (atom == name)
                return Container::Mp4;
        }
    }
    return Container::Other;
}

// The codec of an Ogg file: its first page's first packet.
QByteArrayView ogg_codec(QByteArrayView head) {
    if (head.size() < 27)
        return {};
    // The page header is 27 bytes and byte 26 counts the entries of the lacing table that follows,
    // so the first packet starts after that table. One entry, for example, puts it at 28.
    const qsizetype packet = 27 + static_cast<unsigned char>(head[26]);
    // A packet that starts beyond the head yields an empty view, which matches no codec, so
    // nothing is read.
    return packet < head.size() ? head.sliced(packet) : QByteArrayView();
}

void read_ogg(Reading& reading, TagLib::IOStream* stream, QByteArrayView head) {
    const QByteArrayView codec = ogg_codec(head);
    if (codec.startsWith("\x01vorbis")) {
        TagLib::Ogg::Vorbis::File file(stream, false);
        add_xiph(reading, file.tag());
    } else if (codec.startsWith("OpusHead")) {
        TagLib::Ogg::Opus::File file(stream, false);
        add_xiph(reading, file.tag());
    } else if (codec.startsWith("\x7F"
                                "FLAC")) {
        TagLib::Ogg::FLAC::File file(stream, false);
        add_xiph(reading, file.tag());
    } else if (codec.startsWith("Speex   ")) {
        TagLib::Ogg::Speex::File file(stream, false);
        add_xiph(reading, file.tag());
    }
}

void read_asf(Reading& reading, TagLib::IOStream* stream) {
    // The false skips audio properties, here as in the other TagLib constructors below.
    TagLib::ASF::File file(stream, false);
    TagLib::ASF::Tag* tag = file.tag();
    if (tag == nullptr)
        return;
    reading.add(QStringLiteral("asf"), tag);
    PictureList pictures;
    for (const TagLib::ASF::Attribute& attribute : tag->attribute("WM/Picture")) {
        const TagLib::ASF::Picture picture = attribute.toPicture();
        if (picture.isValid())
            pictures.emplace_back(int(picture.type()), picture.picture());
    }
    reading.add_picture(pictures);
}

void read_mp4(Reading& reading, TagLib::IOStream* stream, QFile& file) {
    TagLib::MP4::File mp4(stream, false);
    // A damaged file may hold the item list yet give no tag.
    if (TagLib::MP4::Tag* tag = mp4.hasMP4Tag() ? mp4.tag() : nullptr) {
        reading.add(QStringLiteral("mp4"), tag);
        PictureList pictures;
        for (const TagLib::MP4::CoverArt& art : tag->item("covr").toCoverArtList())
            pictures.emplace_back(kFrontCover, art.data());
        reading.add_picture(pictures);
    }
    // Added after the item list, so QuickTime user data only fills fields the item list left
    // blank. It reads through the QFile, not through TagLib's stream.
    reading.add(QStringLiteral("quicktime"), read_quicktime_text(file));
}

void read_container(Reading& reading, QFile& file, QByteArrayView head) {
    const Container container = container_of(head);
    if (container == Container::Other)
        return;
    // The handlers must be in place before any TagLib file below parses its tags.
    use_our_text_rule();
    // The true opens the stream read-only.
    TagLib::FileStream stream(QFile::encodeName(file.fileName()).constData(), true);
    if (!stream.isOpen())
        return;
    switch (container) {
    case Container::Mpeg: {
        // ID3v2 is added before APE, so it wins where both have text.
        TagLib::MPEG::File mpeg(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        add_id3v2(reading, mpeg.ID3v2Tag());
        reading.add(QStringLiteral("ape"), mpeg.APETag());
        break;
    }
    case Container::Wave: {
        TagLib::RIFF::WAV::File wave(&stream, false);
        // In WAVE files an ID3 chunk wins over the INFO list.
        if (wave.hasID3v2Tag())
            add_id3v2(reading, wave.ID3v2Tag());
        if (wave.hasInfoTag())
            reading.add(QStringLiteral("riff-info"), wave.InfoTag());
        break;
    }
    case Container::Avi: {
        AviFile avi(&stream);
        avi.read_tags(reading);
        break;
    }
    case Container::Aiff: {
        AiffFile aiff(&stream);
        // For AIFF, TagLib's tag() is the file's ID3v2 tag. It wins over the text chunks, which
        // are added after it.
        if (aiff.hasID3v2Tag())
            add_id3v2(reading, aiff.tag());
        reading.add(QStringLiteral("aiff"), aiff.text_chunks());
        break;
    }
    case Container::Ogg:
        read_ogg(reading, &stream, head);
        break;
    case Container::Flac: {
        // Added in order: ID3v2, Vorbis comment, then metadata-block pictures. The latter only
        // count when neither tag yielded a picture.
        TagLib::FLAC::File flac(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (flac.hasID3v2Tag())
            add_id3v2(reading, flac.ID3v2Tag());
        if (flac.hasXiphComment())
            add_xiph(reading, flac.xiphComment());
        PictureList pictures;
        for (TagLib::FLAC::Picture* picture : flac.pictureList())
            pictures.emplace_back(int(picture->type()), picture->data());
        reading.add_picture(pictures);
        break;
    }
    case Container::Asf:
        read_asf(reading, &stream);
        break;
    case Container::Mp4:
        read_mp4(reading, &stream, file);
        break;
    case Container::Other:
        break;
    }
}

// A field of the ID3 version 1 block, as tag_trim reads it. The blanks and NULs at its end go
// before the decoding, so that a character cut by the field's width is found at the end.
QString id3v1_field(QByteArrayView bytes) {
    // For example, "Hello" padded with NULs to 30 bytes is decoded from its first 5 bytes.
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0'))
        --end;
    // An all-blank field is not decoded: tag_trim finds no character to keep and returns nul_cut
    // of the Latin-1 text.
    if (end == 0)
        return tag_trim(QString::fromLatin1(bytes));
    return decode_tag_text(bytes.first(end));
}

std::optional<Id3v1Block> read_id3v1(QFile& file) {
    // A file of exactly 128 bytes or less has no room for audio before a block, so none is read.
    if (file.size() <= kId3v1Size || !file.seek(file.size() - kId3v1Size))
        return std::nullopt;
    const QByteArray block = file.read(kId3v1Size);
    if (block.size() < kId3v1Size)
        return std::nullopt;
    const QByteArrayView bytes(block);
    const auto text_field = [&bytes](qsizetype offset, qsizetype width) -> std::optional<QString> {
        // A field whose first byte is NUL is absent (nullopt), not an empty string.
        if (bytes[offset] == '\0')
            return std::nullopt;
        return id3v1_field(bytes.sliced(offset, width));
    };
    Id3v1Block v1;
    // The marker and title are decoded even when they start with NUL, unlike the entries of
    // fields.
    v1.marker = id3v1_field(bytes.first(3));
    v1.title = id3v1_field(bytes.sliced(3, 30));
    const auto at = [&v1](TagField field) -> std::optional<QString>& {
        return v1.fields[static_cast<std::size_t>(field)];
    };
    at(TagField::Title) = text_field(3, 30);
    at(TagField::Artist) = text_field(33, 30);
    at(TagField::Album) = text_field(63, 30);
    at(TagField::Year) = text_field(93, 4);
    // The comment's last two bytes hold the track number in version 1.1 and are never shown.
    at(TagField::Comment) = text_field(97, 28);
    // Byte 127 is the genre index. An index that TagLib does not name gives an empty string and
    // leaves the field unset.
    const QString genre = from_taglib(TagLib::ID3v1::genre(static_cast<unsigned char>(block[127])));
    if (!genre.isEmpty())
        at(TagField::Genre) = genre;
    v1.source = QStringLiteral("id3v1");
    // Version 1.1 zeroes byte 125 and stores the track in byte 126. For example, bytes 00 07 give
    // track "7" and the source "id3v1.1".
    if (block[125] == '\0' && block[126] != '\0') {
        at(TagField::Track) = QString::number(static_cast<unsigned char>(block[126]));
        v1.source = QStringLiteral("id3v1.1");
    }
    return v1;
}

} // namespace

// Recognises JPEG, PNG, GIF and BMP by their leading signature bytes, and returns empty for
// anything else.
QString picture_extension(QByteArrayView picture) {
    if (picture.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral(".jpg");
    if (picture.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral(".png");
    if (picture.startsWith("GIF8"))
        return QStringLiteral(".gif");
    if (picture.startsWith("BM"))
        return QStringLiteral(".bmp");
    return {};
}

// Drops trailing blanks and NULs: "abc \0" gives "abc". A NUL inside the text is kept, and only an
// all-blank text comes back as nul_cut of it.
QString tag_trim(const QString& text) {
    const QString cut = nul_cut(text);
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i] != u' ' && text[i] != QChar(0))
            return text.left(i + 1);
    }
    return cut;
}

TrackTags read_track_tags(const QString& path) {
    TrackTags result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    result.id3v1 = read_id3v1(file);
    Reading reading;
    // The container is sniffed from at most the first 64 bytes.
    if (file.seek(0))
        read_container(reading, file, file.read(64));
    // Set before ID3v1 is added, so it is true only when a container tag had some non-blank text.
    result.beyond_id3v1 = !reading.tags.empty();
    // Only a block that starts with "TAG" takes part, and it comes last, so it only fills fields
    // every other tag left blank.
    if (result.id3v1 && result.id3v1->marker == u"TAG") {
        Fields fields;
        // Absent fields become empty, and add drops the block if nothing is left.
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields[i] = result.id3v1->fields[i].value_or(QString());
        reading.add(result.id3v1->source, fields);
    }
    // For each field, the first tag in priority order with non-blank text wins. Its text is stored
    // untrimmed, together with that tag's source.
    for (std::size_t i = 0; i < result.fields.size(); ++i) {
        for (const Reading::Found& found : reading.tags) {
            if (!found.fields[i].trimmed().isEmpty()) {
                result.fields[i] = {found.fields[i], found.source};
                break;
            }
        }
    }
    result.picture = reading.picture;
    return result;
}

} // namespace qub
