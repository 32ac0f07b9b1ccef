// qubtool tags FILE: what the tag readers find in a media file, as the information window
// would show it after the file became the current file.
#include "common/player_state.h"
#include "info/media_info.h"
#include "tools/qubtool/verbs.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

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
    info.id3_read(path);
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << "marker=" << state.info.tag_fields.value(0) << '\n';
    using Box = qub::MediaInfo::Box;
    out << "title=" << info.box(Box::Title).text << '\n';
    out << "artist=" << info.box(Box::Artist).text << '\n';
    out << "album=" << info.box(Box::Album).text << '\n';
    out << "comment=" << info.box(Box::Comment).text << '\n';
    const QString marker = state.info.tag_fields.value(0);
    if (marker != u"TAG" && marker != u"tag" && qub::midi_check(path) == u"MThd")
        out << "midi_title=" << info.midi_read(path) << '\n';
    return 0;
}
