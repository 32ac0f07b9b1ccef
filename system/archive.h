#pragma once

#include "common/dialogs.h"

#include <QString>
#include <locale.h>
#include <optional>
#include <vector>

// The archive extractor of the ZIP tool and of skin installation, on libarchive.
namespace qub {

// Results of UnZip: 0 is success, anything else a failure.
inline constexpr int kUnzipOk = 0;
inline constexpr int kUnzipBadCommand = 1;  // not "-x", the archive and the destination
inline constexpr int kUnzipUnreadable = 2;  // missing, not a ZIP archive, corrupt or truncated
inline constexpr int kUnzipOutside = 3;     // an entry would land outside the destination
inline constexpr int kUnzipWriteFailed = 4; // the destination or a file could not be written
inline constexpr int kUnzipNothing = 5;     // the archive holds nothing to extract

// The extraction command: "-x", the archive and the destination folder, each in double quotes
// (-x "/dl/pics.zip" "/dl/pics/"). A double quote or backslash inside a path is escaped with a
// backslash, so no file name can change how the line splits.
QString unzip_command_line(const QString& archive, const QString& destination);

// Runs an extraction command. Every entry of the ZIP archive is written under the destination
// folder with its folder path; the destination is created when missing and existing files are
// replaced (each one only once its new content is complete). The entries are taken from the
// archive's central directory, so a download cut short fails as a whole. Entry names without
// the UTF-8 flag are Shift_JIS. An entry that would land outside the destination (absolute name,
// "..", a link leading out) fails the whole extraction before anything is written, and so does
// an archive without entries. A corrupt entry stops the extraction there; entries written before
// it stay. Returns kUnzipOk or one of the failures; output receives a report for the log, never
// shown to the user.
int UnZip(const QString& command_line, QString& output);

// One entry of an archive, its name cleaned and relative to the destination.
struct ArchiveItem {
    QString name;
    bool folder = false;
};

// The entries that UnZip would extract from archive, in order; nullopt when UnZip would refuse
// the archive before writing anything (unreadable, an entry leading out, no entries).
std::optional<std::vector<ArchiveItem>> archive_items(const QString& archive);

// Extracts archive under destination and tells the user the outcome under title: success with
// the information icon, failure with the exclamation icon.
void unzip_and_tell(const QString& archive, const QString& destination, MessageBoxes& boxes,
                    const QString& title, const QString& success, const QString& failure);

// libarchive converts entry names through the thread's locale, and names that cannot be
// represented there are lost. While this lives, the thread runs in the C.UTF-8 locale, so names
// arrive either as their raw bytes or as UTF-8, whatever the process locale is.
class Utf8LocaleScope {
public:
    Utf8LocaleScope();
    ~Utf8LocaleScope();
    Utf8LocaleScope(const Utf8LocaleScope&) = delete;
    Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

private:
    locale_t utf8_;
    locale_t previous_ = nullptr;
};

} // namespace qub
