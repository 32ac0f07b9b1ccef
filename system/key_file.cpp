/*
 * Edits a key file as a list of text lines. The constructor splits the UTF-8 text at newlines and
 * drops the empty piece after a final newline, and text() joins the lines back with one, so text
 * that is not edited comes out as it went in. find() walks the lines once per call, tracking the
 * current group, and value(), set() and remove() all build on it.
 */
#include "system/key_file.h"

namespace qub {

namespace {
bool is_group_line(const QString& line) {
    // The bracket must be the first character, while spaces after the closing bracket are allowed.
    return line.startsWith(u'[') && line.trimmed().endsWith(u']');
}
} // namespace

KeyFile::KeyFile(const QByteArray& text) {
    lines_ = QString::fromUtf8(text).split(u'\n');
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
}

int KeyFile::find(const QString& group, const QString& key, int* end_of_group) const {
    const QString header = u'[' + group + u']';
    bool inside = false;
    int found = -1;
    int end = -1;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString& line = lines_[i];
        if (is_group_line(line)) {
            // A header that appears more than once is entered each time, so keys are searched in
            // every copy of the group.
            inside = line.trimmed() == header;
            if (inside)
                end = i + 1;
            continue;
        }
        if (!inside)
            continue;
        // end follows the last non-blank line of the group, so a new key goes before the blank
        // lines that separate the group from the next one.
        if (!line.trimmed().isEmpty())
            end = i + 1;
        const qsizetype eq = line.indexOf(u'=');
        // The first match wins, and a line that starts with '=' never matches a key.
        if (found < 0 && eq > 0 && line.left(eq).trimmed() == key)
            found = i;
    }
    if (end_of_group)
        *end_of_group = end;
    return found;
}

std::optional<QString> KeyFile::value(const QString& group, const QString& key) const {
    const int at = find(group, key);
    if (at < 0)
        return std::nullopt;
    const QString& line = lines_[at];
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

void KeyFile::set(const QString& group, const QString& key, const QString& value) {
    int end = -1;
    const int at = find(group, key, &end);
    // A replaced line is written as key=value without its old spacing.
    const QString line = key + u'=' + value;
    if (at >= 0) {
        lines_[at] = line;
    } else if (end >= 0) {
        lines_.insert(end, line);
    } else {
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_.append(QString());
        lines_.append(u'[' + group + u']');
        lines_.append(line);
    }
}

void KeyFile::remove(const QString& group, const QString& key) {
    const int at = find(group, key);
    if (at < 0)
        return;
    lines_.removeAt(at);
    // A group left without lines goes too, with the blank line that set it apart.
    int header = at - 1;
    while (header >= 0 && !is_group_line(lines_[header]))
        --header;
    int next = header + 1;
    while (next < lines_.size() && !is_group_line(lines_[next]) && lines_[next].trimmed().isEmpty())
        ++next;
    if (header < 0 || (next < lines_.size() && !is_group_line(lines_[next])))
        return;
    // Removing y from B in "[A]","x=1","","[B]","y=2" leaves "[B]" with nothing after it, so the
    // header and then the blank line before it go, giving "[A]","x=1".
    lines_.remove(header, next - header);
    if (header > 0 && lines_[header - 1].trimmed().isEmpty())
        lines_.removeAt(header - 1);
}

QByteArray KeyFile::text() const {
    // An empty list gives empty text rather than a lone newline.
    return lines_.isEmpty() ? QByteArray() : (lines_.join(u'\n') + u'\n').toUtf8();
}

} // namespace qub
