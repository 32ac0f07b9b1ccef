#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// Playlist files: plain M3U, ASX and WPL are read, plain M3U is written.
//
// Every entry a reader accepts is the full path of an existing file. Entries are written the
// Windows way inside the files; on Linux:
// - a path beginning with "/" is absolute, and so is a drive path ("C:\..."), which is kept as
//   written and then fails the existence test;
// - in a relative entry "\" separates folders, and the joined path is cleaned ("a\..\b" -> "b");
// - an entry beginning with "\" that is not found beside the list names a path from the root
//   of the file system (the list's "drive").
namespace qub {

enum class ListFormat { M3u, Asx, Wpl };

// Load replaces the editing list, append adds to it; for WPL they test relative entries
// differently.
enum class ListReadMode { Load, Append };

enum class ListReadEnd {
    Finished,  // read to the end
    EmptyFile, // the file has no first line
    Stopped,   // could not be read, or an ASX or WPL entry has no closing double quote
};

struct ListReadResult {
    QStringList entries; // accepted entries in file order; those before a stop are kept
    ListReadEnd end = ListReadEnd::Finished;
    ListFormat format = ListFormat::M3u;
};

// Where relative entries are looked up.
struct ListContext {
    QString list_folder;    // the folder holding the list file, ending with a separator
    QString current_folder; // where entries not found beside the list are looked up ("" is the
                            // process's current folder)
    ListReadMode mode = ListReadMode::Load;
};

// The format named by a list file's first line: "Asx Version" anywhere in it gives ASX, else
// "wpl version=" gives WPL, else M3U (both exact case).
ListFormat playlist_format(QStringView first_line);

// Reads a list file. current_folder stands for the process's current folder of a program whose
// open dialog moved it to the chosen file's folder; pass that folder, or QDir::currentPath().
ListReadResult read_playlist_file(const QString& path, ListReadMode mode,
                                  const QString& current_folder);

// Reads the bytes of a list file whose folder and lookup folder are given.
ListReadResult read_playlist_bytes(const QByteArray& bytes, const ListContext& context);

// Writes the entries one per line, each followed by CR LF, in CP932, replacing the file
// atomically. A list with a name CP932 cannot hold is written in UTF-8 instead, which the
// readers recognise, so no entry is lost. False when the file could not be written; an old
// file of that name is then left as it was.
bool write_playlist_file(const QString& path, const QStringList& entries);

// The WPL reader's UTF-8 test over the first 1024 bytes (or all, when fewer): no stray trail
// byte, each lead byte's trail bytes in 0x80..0xBF, and at least two multi-byte sequences.
bool wpl_utf8_test(QByteArrayView bytes);

// The WPL reader's UTF-8 decoder: one- to three-byte sequences without further checks; any
// other byte becomes the replacement text and is consumed alone.
QString wpl_utf8_decode(QByteArrayView bytes, QStringView replacement);

} // namespace qub
