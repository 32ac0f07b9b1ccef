#pragma once

#include <QString>
#include <QStringList>

namespace qub {

struct CommandLine {
    bool started_with_files = false; // the text, without leading blanks, is not empty
    QStringList files;               // the paths, in order
};

// The player's command line as one text, the way the desktop hands it over: every argument in
// double quotes, separated by one blank; a one-letter switch ("-x") stays unquoted.
QString command_line_text(const QStringList& arguments);

// Splits the command-line text into paths:
//  - leading blanks are removed; an empty rest means no files;
//  - outer quotes are removed; then every leading one-letter switch "-x " is dropped;
//  - entries are separated by quote-blank-quote.
// Where those steps alone would not finish cleanly, this rule applies:
//  - after the switches are gone, outer quotes are removed once more, so a switch before a
//    quoted path still yields the path ("-x \"a b.mp3\"" gives "a b.mp3");
//  - a quote that does not start a quote-blank-quote separator is dropped and the text around
//    it stays one entry (an unbalanced quote yields the rest as one entry);
//  - an opening quote without a closing one at the end is dropped alone;
//  - a lone switch shorter than three characters is dropped whole; empty entries are dropped.
// Only "-" starts a switch: on Linux "/" begins an absolute path.
CommandLine split_command_line(const QString& text);

// The player's arguments as the desktop hands them over, split as above, each path made
// absolute against start_folder (where the player was started): the lists, default.m3u and
// config.ini keep full paths that still work from another folder.
CommandLine read_command_line(const QStringList& arguments, const QString& start_folder);

} // namespace qub
