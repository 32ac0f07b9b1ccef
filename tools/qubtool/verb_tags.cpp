// qubtool tags FILE: what the tag readers find in a media file, as the information window
// would show it after the file became the current file: each box with the tag it came from,
// after the ID3 version 1 marker when the file has such a block.
#include "common/player_state.h"
#include "info/media_info.h"
#include "tools/qubtool/verbs.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

constexpr std::array<const char*, qub::MediaInfo::kBoxCount> kBoxNames{
    "title", "artist", "album", "comment", "year", "genre", "track"};

class NoWindow final : public qub::InfoView {
public:
    void show_caption(const QString&) override {}
    void show_box(int, const qub::InfoBox&) override {}
};

} // namespace

int run_tags(const QStringList& args) {
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: qubtool tags FILE\n";
        return 2;
    }
    const QString& path = args.first();
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable()) {
        err << "no readable file: " << path << '\n';
        return 1;
    }
    qub::PlayerState state;
    NoWindow window;
    qub::MediaInfo info(state.info, window);
    info.read_tags(path);
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    const std::optional<qub::Id3v1Block>& id3v1 = info.tags().id3v1;
    if (id3v1 && id3v1->names_title())
        out << "marker=" << id3v1->marker << '\n';
    for (int box = 0; box < qub::MediaInfo::kBoxCount; ++box) {
        const qub::InfoBox& shown = info.box(static_cast<qub::MediaInfo::Box>(box));
        out << kBoxNames[static_cast<std::size_t>(box)] << '=' << shown.text;
        if (!shown.source.isEmpty())
            out << " (" << shown.source << ')';
        out << '\n';
    }
    if (!state.info.tag_title && qub::midi_check(path) == u"MThd")
        out << "midi_title=" << info.midi_read(path) << '\n';
    return 0;
}
