/*
 * Decides which paths count as media by their ending, lists a folder's files for a pattern,
 * gathers entries from dropped items, and builds file-dialog filters that match letters in either
 * case.
 */
#include "playlist/media_files.h"

#include "common/paths.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace qub {

namespace {

// Four-character endings, and the one three-character ending.
constexpr std::array<QStringView, 16> kMediaEndings4 = {
    u".WAV", u".MID", u".RMI", u".MPG", u".MPE", u"MPEG", u".AVI", u".WMA",
    u".WMV", u".AIF", u".SND", u"AIFF", u".MP2", u".MP3", u".MOV", u".OGG"};
constexpr QStringView kMediaEnding3 = u".AU";

constexpr QStringView kEveryFile = u"*.*";

} // namespace

bool has_media_extension(QStringView path) {
    // Example: "song.au" gives "G.AU"; no four-character ending matches, but its last three
    // characters ".AU" do.
    const QString upper = path.right(4).toString().toUpper();
    for (QStringView ending : kMediaEndings4) {
        if (upper == ending)
            return true;
    }
    return QStringView(upper).right(3) == kMediaEnding3;
}

QString folder_scan_pattern(bool extension_filter_on) {
    return (extension_filter_on ? kMediaPatterns : kEveryFile).toString();
}

QStringList scan_folder(const QString& folder, QStringView pattern) {
    QStringList filters;
    bool every_file = false;
    for (QStringView part : pattern.split(u';', Qt::SkipEmptyParts)) {
        // An every-file part clears all filters, since an empty filter list lists every file; a
        // pattern with no parts at all yields no entries.
        if (part == kEveryFile)
            every_file = true;
        filters.append(part.toString());
    }
    if (every_file)
        filters.clear();
    if (filters.isEmpty() && !every_file)
        return {};
    // Without QDir::Hidden and QDir::System, dot files, sockets, devices and broken links stay
    // out; name filters match without regard to case unless QDir::CaseSensitive is given.
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(filters, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList entries;
    entries.reserve(names.size());
    for (const QString& name : names)
        entries.append(program_file(folder, name));
    return entries;
}

QStringList dropped_entries(const QStringList& items, bool extension_filter_on) {
    QStringList entries;
    // A single dropped file is taken whatever its extension; only among several is the extension
    // filter applied.
    const bool several = items.size() > 1;
    for (const QString& item : items) {
        const QFileInfo info(item);
        if (info.isDir()) {
            entries.append(scan_folder(item, folder_scan_pattern(extension_filter_on)));
        } else if (info.isFile()) {
            if (!several || !extension_filter_on || has_media_extension(item))
                entries.append(item);
        } else {
            // The first item that is neither a folder nor a file stops the gathering, keeping only
            // the entries found before it.
            break;
        }
    }
    return entries;
}

QString dialog_filter(QStringView caption_and_patterns) {
    const auto bar = caption_and_patterns.indexOf(u'|');
    if (bar < 0)
        return caption_and_patterns.toString();
    // File dialogs match name filters by case on Linux; "*.[mM][pP]3" finds "A.MP3" too.
    QString patterns;
    // Example: "Media|*.mp3;*.wav" becomes "Media (*.[mM][pP]3 *.[wW][aA][vV])"; only ASCII
    // letters are bracketed.
    for (QChar c : caption_and_patterns.sliced(bar + 1)) {
        if (c == u';')
            patterns += u' ';
        else if (c.isLetter() && c.unicode() < 0x80)
            patterns += u'[' + c.toLower() + c.toUpper() + u']';
        else
            patterns += c;
    }
    return caption_and_patterns.first(bar).toString() + u" (" + patterns + u')';
}

QString media_dialog_filter() {
    return dialog_filter(QString(u"メディアファイル|" + kMediaPatterns));
}

} // namespace qub
