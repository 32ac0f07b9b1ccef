// qubtool lyrics MEDIAFILE: the lyrics file the player would choose beside a media file, parsed:
// its headers, then each timed line's first time (hundredths) and text.
#include "info/lyrics_file.h"
#include "tools/qubtool/verbs.h"

#include <QFileInfo>
#include <QTextStream>

int run_lyrics(const QStringList& args) {
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: qubtool lyrics MEDIAFILE\n";
        return 2;
    }
    const QString path = qub::lyrics_file_for(args.first());
    if (path.isEmpty()) {
        err << "no lyrics file beside " << args.first() << '\n';
        return 1;
    }
    const std::optional<qub::LyricsText> text = qub::read_lyrics_text(path);
    if (!text) {
        err << "cannot read " << path << '\n';
        return 1;
    }
    if (text->bad_ratio) {
        err << "@TIMERATIO= is not a number in " << path << '\n';
        return 1;
    }
    QStringList timed;
    for (const QString& line : text->lines) {
        const qsizetype bracket = line.indexOf(u'[');
        if (bracket < 0)
            continue;
        const QStringView from_tag = QStringView(line).mid(bracket);
        timed << QString::number(qub::tag_time(from_tag)) + u'\t' +
                     (text->word_timing ? qub::strip_tags(from_tag)
                                        : from_tag.mid(qub::kTagLength).toString());
    }
    if (timed.isEmpty()) {
        err << "no timed line in " << path << '\n';
        return 1;
    }
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << "source=" << QFileInfo(path).fileName() << '\n';
    out << "timing=" << (text->word_timing ? "word" : "line") << '\n';
    out << "title=" << text->title << '\n';
    out << "artist=" << text->artist << '\n';
    out << "ratio=" << text->ratio_adjustment << '\n';
    for (const QString& line : timed)
        out << line << '\n';
    return 0;
}
