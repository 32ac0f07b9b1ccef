// qubtool playlist FILE [--append]: the entries a list file gives, as the playlist window's
// "リスト読み込み" (or "リスト追加") would take them.
#include "playlist/playlist_file.h"
#include "tools/qubtool/verbs.h"

#include <QDir>
#include <QTextStream>

// Prints each entry on stdout, then says on stderr why the list ended or why nothing was found. It
// exits with 0 when there is at least one entry, 1 when there is none, and 2 on wrong usage.
int run_playlist_verb(const QStringList& args) {
    QTextStream err(stderr);
    // The flag may stand anywhere among the arguments, and every copy of it is removed before the
    // file argument is counted.
    const bool append = args.contains(QLatin1String("--append"));
    QStringList files = args;
    files.removeAll(QLatin1String("--append"));
    if (files.size() != 1) {
        err << "usage: qubtool playlist FILE [--append]\n";
        return 2;
    }
    const qub::ListReadResult result = qub::read_playlist_file(
        files.first(), append ? qub::ListReadMode::Append : qub::ListReadMode::Load,
        QDir::currentPath());
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString& entry : result.entries)
        out << entry << '\n';
    // Flushed so that the entries are written out before any message on stderr.
    out.flush();
    switch (result.end) {
    case qub::ListReadEnd::EmptyFile:
        err << "the list file is empty\n";
        break;
    case qub::ListReadEnd::Stopped:
        err << "reading stopped: the file cannot be read or an entry has no closing quote\n";
        break;
    case qub::ListReadEnd::Finished:
        // A list read to its end is reported only when it gave no entry.
        if (result.entries.isEmpty())
            err << "no entry names an existing file\n";
        break;
    }
    return result.entries.isEmpty() ? 1 : 0;
}
