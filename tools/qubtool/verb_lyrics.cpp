// qubtool lyrics MEDIAFILE: the lyrics the player would show for a media file (the lyrics file
// beside it, or a MIDI file's own words), parsed: the headers, then each timed line's first time
// (hundredths) and text.
#include "info/lyrics_file.h"
#include "info/midi_lyrics.h"
#include "tools/qubtool/verbs.h"

#include <QFileInfo>
#include <QTextStream>

int run_lyrics(const QStringList& args) {
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: qubtool lyrics MEDIAFILE\n";
        return 2;
    }
    // A lyrics file beside the media file, else the words of a MIDI file.
    const QString path = qub::lyrics_file_for(args.first());
    const std::optional<qub::LyricsText> text =
        path.isEmpty() ? qub::midi_lyrics_of(args.first()) : qub::read_lyrics_text(path);
    if (!text) {
        if (path.isEmpty())
            err << "no lyrics file beside " << args.first() << '\n';
        else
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
    out << "source=" << (path.isEmpty() ? QStringLiteral("midi") : QFileInfo(path).fileName())
        << '\n';
    out << "timing=" << (text->word_timing ? "word" : "line") << '\n';
    out << "title=" << text->title << '\n';
    out << "artist=" << text->artist << '\n';
    out << "ratio=" << text->ratio_adjustment << '\n';
    for (const QString& line : timed)
        out << line << '\n';
    return 0;
}
