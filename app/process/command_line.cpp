/*
 * Turns the argument list into one desktop-style text, splits that text back into paths, and makes
 * each path absolute. command_line_text quotes every argument except a one-letter switch.
 * split_command_line undoes that quoting, taking quote-blank-quote as the separator between
 * entries. read_command_line chains the two and resolves every path against the start folder.
 */
#include "app/process/command_line.h"

#include <QDir>

namespace qub {

namespace {

// True only for exactly two characters "-x" whose second is not a dash, so "--" and "-ab" are
// quoted like paths.
bool is_switch(const QString& argument) {
    return argument.size() == 2 && argument[0] == u'-' && argument[1] != u'-';
}

// Removes an opening quote and the closing quote at the end; a missing closing quote leaves
// the last character in place.
void strip_outer_quotes(QString& text) {
    if (text.startsWith(u'"')) {
        text.remove(0, 1);
        if (text.endsWith(u'"'))
            text.chop(1);
    }
}

} // namespace

QString command_line_text(const QStringList& arguments) {
    QStringList parts;
    for (const QString& argument : arguments)
        parts.append(is_switch(argument) ? argument : u'"' + argument + u'"');
    return parts.join(u' ');
}

CommandLine split_command_line(const QString& text) {
    CommandLine result;
    QString rest = text;
    while (rest.startsWith(u' ') || rest.startsWith(u'\t'))
        rest.remove(0, 1);
    if (rest.isEmpty())
        return result;
    result.started_with_files = true;

    strip_outer_quotes(rest);
    bool had_switch = false;
    while (rest.startsWith(u'-')) {
        // A switch takes three characters: the dash, its letter and the blank after it. A lone
        // "-x" at the end is cut to nothing.
        rest.remove(0, 3);
        had_switch = true;
    }
    if (had_switch)
        strip_outer_quotes(rest);

    static const QString separator = QStringLiteral("\" \"");
    for (;;) {
        const auto quote = rest.indexOf(u'"');
        if (quote < 0)
            break;
        // Example: in a" "b the quote at index 1 starts the separator, so "a" is taken as an entry
        // and "b" remains.
        if (QStringView(rest).sliced(quote).startsWith(separator)) {
            result.files.append(rest.left(quote));
            rest.remove(0, quote + separator.size());
        } else {
            rest.remove(quote, 1);
        }
    }
    result.files.append(rest);
    // Drops empty entries, such as the one a lone switch leaves.
    result.files.removeAll(QString());
    return result;
}

CommandLine read_command_line(const QStringList& arguments, const QString& start_folder) {
    CommandLine line = split_command_line(command_line_text(arguments));
    const QDir start(start_folder);
    for (QString& path : line.files)
        path = QDir::cleanPath(start.absoluteFilePath(path));
    return line;
}

} // namespace qub
