#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qub {

// default.m3u beside the executable: the applied list, saved at exit and reloaded at start.

// Every line is an entry as it stands (no existence test, no resolving). nullopt when the file
// is missing, unreadable or empty: there is no saved playlist then.
std::optional<QStringList> read_default_playlist(const QString& path);

// The exit rule: with two or more entries (last_index above 0) entries 0 to last_index are
// written, one per line with CR LF, atomically; otherwise the file is deleted. Returns false
// when the write or the deletion failed (a previous file then stays whole).
bool save_default_playlist(const QString& path, const QStringList& applied, int last_index);

} // namespace qub
