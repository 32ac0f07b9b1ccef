#include "info/media_info.h"

#include "common/file_io.h"
#include "common/player_state.h"
#include "common/text_codec.h"
#include "common/text_util.h"

#include <QFile>

namespace qub {

namespace {

constexpr qint64 kTagSize = 128;
constexpr qint64 kTagReadSize = 125; // the last three bytes are not used

// Field places inside the tag block.
struct Field {
    int offset;
    int width;
};
constexpr Field kMarker{0, 3};
constexpr std::array<Field, MediaInfo::kBoxCount> kBoxFields{
    {{3, 30}, {33, 30}, {63, 30}, {97, 28}}};

QString field_text(const QByteArray& block, Field field) {
    return decode_cp932(QByteArrayView(block).sliced(field.offset, field.width));
}

} // namespace

QString tag_trim(const QString& text) {
    const QString cut = nul_cut(text);
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i] != u' ' && text[i] != QChar(0))
            return text.left(i + 1);
    }
    return cut;
}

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

void MediaInfo::id3_read(const QString& path) {
    info_.tag_fields = QStringList{QString(), info_.tag_fields.value(1)};
    caption_ = caption_for(path);
    view_.show_caption(caption_);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= kTagSize)
        return;
    if (!file.seek(file.size() - kTagSize))
        return;
    const QByteArray block = file.read(kTagReadSize);
    if (block.size() < kTagReadSize)
        return;
    const QString marker = field_text(block, kMarker);
    info_.tag_fields =
        QStringList{tag_trim(marker), tag_trim(field_text(block, kBoxFields[Title]))};
    for (int i = 0; i < kBoxCount; ++i) {
        const QString text = field_text(block, kBoxFields[static_cast<std::size_t>(i)]);
        if (marker != u"TAG" || text.isEmpty() || text[0] == QChar(0))
            set_box(i, {});
        else
            set_box(i, {tag_trim(text), true});
    }
}

QString MediaInfo::midi_read(const QString& path) {
    if (!QFile::exists(path))
        return {};
    const QByteArray bytes = read_file_bytes(path).value_or(QByteArray());
    if (!bytes.contains("MThd"))
        return {};
    QString title;
    const qsizetype track = bytes.indexOf("MTrk");
    if (track >= 0) {
        const qsizetype next_track = bytes.indexOf("MTrk", track + 1);
        const qsizetype text = bytes.indexOf("\xFF\x01", track);
        const qsizetype name = bytes.indexOf("\xFF\x03", track);
        qsizetype event = text < 0 ? name : name < 0 ? text : std::min(text, name);
        if (event >= 0 && next_track >= 0 && event >= next_track)
            event = -1;
        if (event >= 0 && event + 2 < bytes.size()) {
            const auto length = static_cast<unsigned char>(bytes[event + 2]);
            title = decode_cp932(bytes.mid(event + 3, length));
        }
    }
    if (title.isEmpty())
        return CFn(path);
    set_box(Title, {title, true});
    return title;
}

} // namespace qub
