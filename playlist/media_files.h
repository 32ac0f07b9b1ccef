#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Which files count as media when several paths arrive at once, how a folder is expanded into
// playlist entries, and the filters of the file dialogs.
namespace qub {

// The media file patterns, as the folder scan and the media file dialog use them.
inline constexpr QStringView kMediaPatterns =
    u"*.wav;*.mp2;*.mp3;*.au;*.snd;*.wma;*.mid;*.rmi;*.mpg;*.mpe;*.mpeg;*.avi;*.wmv;*.mov;*.aif;"
    u"*.aiff;*.ogg";

// The media extension table: the path, upper-cased, ends in one of its seventeen endings.
bool has_media_extension(QStringView path);

// The folder-scan pattern: the media patterns while the extension filter option is on, every
// file ("*.*") while it is off.
QString folder_scan_pattern(bool extension_filter_on);

// The folder's own files that match one of the ";"-separated patterns (case ignored), in name
// order, as folder + separator + name. Sub-folders, hidden files and special files (sockets,
// devices, broken links) are left out; "*.*" matches every file, with or without a dot.
// An unreadable or missing folder gives an empty list.
QStringList scan_folder(const QString& folder, QStringView pattern);

// The entries that items dropped on the playlist window add, in order. A single item is taken
// whatever its extension; of several, files need a media extension while the extension filter
// option is on. A folder gives its files by the folder-scan pattern. An item that names neither
// a file nor a folder ends the drop there.
QStringList dropped_entries(const QStringList& items, bool extension_filter_on);

// A dialog filter written as "caption|pattern;pattern" in the form a Qt file dialog takes:
// "caption (pattern pattern)", each pattern spelled to match names whatever their case.
QString dialog_filter(QStringView caption_and_patterns);

// The filter of the dialogs that add media files.
QString media_dialog_filter();

} // namespace qub
