/*
 * Reads M3U, ASX and WPL playlists into lists of full paths of existing files, and writes plain
 * M3U. read_playlist_file loads the bytes and builds a ListContext holding the list's folder;
 * read_playlist_bytes picks the format from the first line and hands the decoded lines, or for WPL
 * the raw bytes, to one reader. Each reader resolves relative entries against the list folder and
 * keeps an entry only if entry_exists accepts it. ASX and WPL stop at an entry without a closing
 * quote, keeping what they already took. The writer prefers CP932 and falls back to UTF-8 when
 * CP932 cannot hold the text.
 */
#include "playlist/playlist_file.h"

#include "common/file_io.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "common/text_util.h"
#include "playlist/playlist_log.h"

#include <QDir>
#include <QFileInfo>

Q_LOGGING_CATEGORY(lcPlaylist, "qub.playlist")

namespace qub {

namespace {

// Bytes the WPL UTF-8 test inspects; a longer file is judged by its start alone.
constexpr qsizetype kUtf8TestWindow = 1024;

bool is_drive_path(QStringView path) {
    // A letter position, a colon and a backslash, as in "C:\music"; the first character itself is
    // not checked.
    return path.size() >= 3 && path[1] == u':' && path[2] == u'\\';
}

bool is_absolute_entry(QStringView path) {
    return path.startsWith(u'/') || is_drive_path(path);
}

// A regular file (or a link to one) exists at the path. No file name holds a NUL.
bool entry_exists(const QString& path) {
    // Drive paths are refused before the file system is asked, so "C:\x.mp3" never passes even if
    // a file of that literal name exists in the current folder.
    return !is_drive_path(path) && !path.contains(QChar(u'\0')) && QFileInfo(path).isFile();
}

// folder (ending with a separator) + relative entry, with "\" read as a separator.
QString join_entry(const QString& folder, const QString& relative) {
    // Only the relative part gets its separators converted; cleanPath then folds "..", so
    // "/lists/" + "a\..\b.mp3" gives "/lists/b.mp3".
    return QDir::cleanPath(folder + native_separators(relative));
}

// The folder, ending with a separator, where entries not found beside the list are looked up.
QString current_base(const ListContext& context) {
    const QString folder =
        context.current_folder.isEmpty() ? QDir::currentPath() : context.current_folder;
    return folder + path_separator(folder);
}

// Only spaces are trimmed, as the lines were written.
QString trim_spaces(const QString& line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    // Tabs and other white space stay in the line; a line of spaces only becomes empty.
    while (begin < end && line[begin] == u' ')
        ++begin;
    while (end > begin && line[end - 1] == u' ')
        --end;
    return line.sliced(begin, end - begin);
}

// Characters no relative path holds: they mark information lines, URLs and drive paths.
bool has_skip_character(QStringView line) {
    for (QChar c : line) {
        switch (c.unicode()) {
        case u':':
        case u';':
        case u'?':
        case u'*':
        case u'<':
        case u'>':
        case u'|':
        case u'"':
            return true;
        default:
            break;
        }
    }
    return false;
}

QStringList read_m3u(const QStringList& lines, const ListContext& context) {
    QStringList entries;
    for (const QString& raw : lines) {
        const QString line = trim_spaces(raw);
        QString entry;
        // A drive path is taken here before the ":" check and is later dropped by entry_exists.
        if (is_absolute_entry(line)) {
            entry = line;
        } else if (has_skip_character(line)) {
            continue;
        } else if (QString beside = join_entry(context.list_folder, line); entry_exists(beside)) {
            entries.append(std::move(beside));
            continue;
        } else if (line.startsWith(u'\\')) {
            // After conversion a leading backslash names a path from the file-system root:
            // "\music\a.mp3" gives "/music/a.mp3".
            entry = QDir::cleanPath(native_separators(line));
        } else {
            // Looked up against the current folder, and kept as a full path so that the
            // entry still names the file when the current folder changes.
            entry = join_entry(current_base(context), line);
        }
        // An empty line resolves to a folder, which entry_exists rejects because it is not a file.
        if (entry_exists(entry))
            entries.append(entry);
    }
    return entries;
}

// The text from `start` to just before the next double quote; nullopt when none follows.
std::optional<QString> quoted_text(const QString& text, qsizetype start) {
    // A start past the end, possible when "src=" closes the text, gives nullopt instead of slicing
    // out of range.
    if (start > text.size())
        return std::nullopt;
    const auto end = text.indexOf(u'"', start);
    if (end < 0)
        return std::nullopt;
    return text.sliced(start, end - start);
}

ListReadEnd read_asx(const QStringList& lines, const ListContext& context, QStringList& entries) {
    // The entry starts after `Ref href = "`: the two words, a space, "=", a space and a quote.
    constexpr qsizetype kEntryOffset = 12;
    for (const QString& line : lines) {
        // Case-sensitive, and only the first "Ref href" of a line is used.
        const auto ref = line.indexOf(u"Ref href");
        if (ref < 0)
            continue;
        // "Ref href" is 8 characters and ` = "` adds 4, so the path starts at ref + 12; other
        // spacing around "=" moves the slice.
        std::optional<QString> entry = quoted_text(line, ref + kEntryOffset);
        if (!entry) {
            qCInfo(lcPlaylist) << "ASX entry without a closing quote:" << line;
            // Entries appended before this line stay in `entries`, which the caller keeps.
            return ListReadEnd::Stopped;
        }
        // ASX relative entries are looked up only beside the list, and a leading "\" is joined to
        // the list folder rather than the root.
        if (!is_absolute_entry(*entry))
            entry = join_entry(context.list_folder, *entry);
        if (entry_exists(*entry))
            entries.append(*entry);
    }
    return ListReadEnd::Finished;
}

ListReadEnd read_wpl(const QByteArray& bytes, const ListContext& context, QStringList& entries) {
    // One encoding for the whole file, chosen from its first 1024 bytes; bytes the UTF-8 decoder
    // cannot take become "?".
    const QString text = wpl_utf8_test(bytes) ? wpl_utf8_decode(bytes, u"?") : decode_cp932(bytes);
    constexpr QStringView kSrc = u"src=";
    // Each search resumes just past the previous "src=", so no match is found twice; matches are
    // case-sensitive and may stand in any element.
    for (qsizetype at = text.indexOf(kSrc); at >= 0; at = text.indexOf(kSrc, at + kSrc.size())) {
        // The entry starts right after `src="`.
        std::optional<QString> entry = quoted_text(text, at + kSrc.size() + 1);
        if (!entry) {
            qCInfo(lcPlaylist) << "WPL entry without a closing quote at" << at;
            return ListReadEnd::Stopped;
        }
        // Only these two entities are unescaped; any other stays in the path as written.
        entry->replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&apos;"), QLatin1String("'"));
        const bool absolute = is_absolute_entry(*entry);
        if (context.mode == ListReadMode::Load) {
            if (!absolute)
                entry = join_entry(context.list_folder, *entry);
            if (entry_exists(*entry))
                entries.append(*entry);
            continue;
        }
        // Append mode tests the entry as written, then takes it from the list folder. That
        // path must exist too, or an accepted entry could name no file.
        if (absolute) {
            if (entry_exists(*entry))
                entries.append(*entry);
            continue;
        }
        const QString beside = join_entry(context.list_folder, *entry);
        // The window passes the list's own folder as the current folder, so there both tests name
        // the same file; the list-folder path is the one stored.
        if (entry_exists(join_entry(current_base(context), *entry)) && entry_exists(beside))
            entries.append(beside);
    }
    return ListReadEnd::Finished;
}

QByteArrayView first_line_bytes(const QByteArray& bytes) {
    qsizetype end = 0;
    // Stops at CR or LF, so the format test sees the first line whatever the line ending; a file
    // with no line break is tested whole.
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    return QByteArrayView(bytes).first(end);
}

} // namespace

ListFormat playlist_format(QStringView first_line) {
    if (first_line.contains(u"Asx Version"))
        return ListFormat::Asx;
    if (first_line.contains(u"wpl version="))
        return ListFormat::Wpl;
    return ListFormat::M3u;
}

ListReadResult read_playlist_bytes(const QByteArray& bytes, const ListContext& context) {
    ListReadResult result;
    // Empty input reports EmptyFile with no entries and format M3u, before any decoding.
    if (bytes.isEmpty()) {
        result.end = ListReadEnd::EmptyFile;
        return result;
    }
    result.format = playlist_format(decode_text(first_line_bytes(bytes)));
    switch (result.format) {
    case ListFormat::M3u:
        // The M3U reader never sets result.end, so M3U always reports Finished.
        result.entries = read_m3u(split_lines(decode_text(bytes)), context);
        break;
    case ListFormat::Asx:
        result.end = read_asx(split_lines(decode_text(bytes)), context, result.entries);
        break;
    case ListFormat::Wpl:
        result.end = read_wpl(bytes, context, result.entries);
        break;
    }
    return result;
}

ListReadResult read_playlist_file(const QString& path, ListReadMode mode,
                                  const QString& current_folder) {
    const std::optional<QByteArray> bytes = read_file_bytes(path);
    if (!bytes) {
        qCWarning(lcPlaylist) << "cannot read the list" << path;
        // No entries and Stopped, which the store turns into a silent Ended take.
        return {.entries = {}, .end = ListReadEnd::Stopped, .format = ListFormat::M3u};
    }
    const QString folder = QFileInfo(path).absolutePath();
    const ListContext context{.list_folder = folder + path_separator(folder),
                              .current_folder = current_folder,
                              .mode = mode};
    return read_playlist_bytes(*bytes, context);
}

bool write_playlist_file(const QString& path, const QStringList& entries) {
    const QString text = join_crlf(entries);
    // Encoding and decoding again detects any character CP932 cannot hold; then the whole file is
    // written as UTF-8.
    QByteArray bytes = encode_cp932(text);
    if (decode_cp932(bytes) != text)
        bytes = text.toUtf8();
    if (write_file_atomic(path, bytes))
        return true;
    qCWarning(lcPlaylist) << "cannot write the list" << path;
    return false;
}

bool wpl_utf8_test(QByteArrayView bytes) {
    // A sequence that would run past the window ends the scan instead of failing the test.
    const qsizetype n = std::min(bytes.size(), kUtf8TestWindow);
    int sequences = 0;
    for (qsizetype i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // ASCII and the bytes 0xFE and 0xFF pass as single bytes.
        if (b < 0x80 || b >= 0xFE) {
            ++i;
            continue;
        }
        if (b < 0xC0)
            return false;
        // Trail counts by lead byte: 0xC0..0xDF one, 0xE0..0xEF two, 0xF0..0xF7 three, 0xF8..0xFB
        // four, 0xFC..0xFD five.
        const int trail = b >= 0xFC ? 5 : b >= 0xF8 ? 4 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        // With n = 1024 and a three-byte lead at 1022, 1022 + 2 >= 1024, so the loop ends and the
        // sequences already counted decide.
        if (i + trail >= n)
            break;
        for (int k = 1; k <= trail; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if (t < 0x80 || t > 0xBF)
                return false;
        }
        ++sequences;
        i += trail + 1;
    }
    // Pure ASCII, or a single multi-byte character, fails the test and the file is read as CP932.
    return sequences >= 2;
}

QString wpl_utf8_decode(QByteArrayView bytes, QStringView replacement) {
    // The six payload bits of a continuation byte, or -1 past the end or for any other byte.
    const auto trail_at = [&bytes](qsizetype at) {
        if (at >= bytes.size())
            return -1;
        const auto t = static_cast<unsigned char>(bytes[at]);
        return t >= 0x80 && t <= 0xBF ? t & 0x3F : -1;
    };
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            text.append(QChar(char16_t(b)));
            ++i;
            continue;
        }
        // Two-byte form: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
        if (b >= 0xC2 && b <= 0xDF) {
            if (const int t1 = trail_at(i + 1); t1 >= 0) {
                text.append(QChar(char16_t(((b & 0x1F) << 6) | t1)));
                i += 2;
                continue;
            }
        } else if (b >= 0xE0 && b <= 0xEF) {
            const int t1 = trail_at(i + 1);
            const int t2 = t1 >= 0 ? trail_at(i + 2) : -1;
            if (t2 >= 0) {
                text.append(QChar(char16_t(((b & 0x0F) << 12) | (t1 << 6) | t2)));
                i += 3;
                continue;
            }
        }
        // Only the lead byte is consumed, so its trail bytes then land here one by one: "\xE3\x81"
        // at the end gives two replacements, and a four-byte sequence gives four.
        text.append(replacement);
        ++i;
    }
    return text;
}

} // namespace qub
