/*
 * Reads and writes the saved playlist file: lines are decoded and encoded by the shared text
 * codec, and failures are logged under the qub.app.playlist category.
 */
#include "app/core/playlist_default.h"

#include "common/file_io.h"
#include "common/text_codec.h"
#include "common/text_util.h"

#include <QFile>
#include <QLoggingCategory>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcPlaylistFile, "qub.app.playlist")
} // namespace

std::optional<QStringList> read_default_playlist(const QString& path) {
    const auto bytes = read_file_bytes(path);
    if (!bytes)
        return std::nullopt;
    QStringList entries = split_lines(decode_text(*bytes));
    // An empty file names no entry 0 to load; it counts as no saved playlist.
    if (entries.isEmpty())
        return std::nullopt;
    return entries;
}

bool save_default_playlist(const QString& path, const QStringList& applied, int last_index) {
    // last_index 0 is a single entry, and it deletes the file as well. A missing file counts as
    // success.
    if (last_index <= 0) {
        if (QFile::exists(path) && !QFile::remove(path)) {
            qCWarning(lcPlaylistFile) << "could not delete" << path;
            return false;
        }
        return true;
    }
    // With last_index 2, mid(0, 3) keeps entries 0, 1 and 2. A last_index past the list's end
    // keeps the whole list.
    if (!write_file_atomic(path, encode_text(join_crlf(applied.mid(0, last_index + 1))))) {
        qCWarning(lcPlaylistFile) << "could not write" << path;
        return false;
    }
    return true;
}

} // namespace qub
