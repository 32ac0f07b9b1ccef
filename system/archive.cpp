#include "system/archive.h"

#include "common/paths.h"
#include "common/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

Q_LOGGING_CATEGORY(lcArchive, "qub.system.archive")

namespace qub {

namespace {

QString quoted(const QString& path) {
    QString text(u'"');
    for (const QChar c : path) {
        if (c == u'"' || c == u'\\')
            text += u'\\';
        text += c;
    }
    return text + u'"';
}

// Reads one double-quoted argument after blanks, moving pos past it.
std::optional<QString> take_quoted(QStringView line, qsizetype& pos) {
    while (pos < line.size() && line[pos] == u' ')
        ++pos;
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString value;
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return value;
        }
        if (c == u'\\' && pos + 1 < line.size())
            c = line[++pos];
        value += c;
    }
    return std::nullopt;
}

struct Command {
    QString archive;
    QString destination;
};

std::optional<Command> parse_command(QStringView line) {
    if (!line.startsWith(u"-x "))
        return std::nullopt;
    qsizetype pos = 3;
    auto archive = take_quoted(line, pos);
    auto destination = take_quoted(line, pos);
    if (!archive || !destination || archive->isEmpty() || destination->isEmpty() ||
        !line.sliced(pos).trimmed().isEmpty())
        return std::nullopt;
    return Command{*archive, *destination};
}

struct ReaderFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;

Reader open_reader(const QString& path, QString& output) {
    Reader reader(archive_read_new());
    // The seekable reader goes by the central directory at the end of the file: an archive cut
    // short has none and fails at once, where reading the entries one after another would stop
    // quietly at the cut.
    archive_read_support_format_zip_seekable(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 65536) !=
        ARCHIVE_OK) {
        output += QString::fromLocal8Bit(archive_error_string(reader.get())) + u'\n';
        return {};
    }
    return reader;
}

enum class Kind { Folder, File, Link, Other };

struct Entry {
    int problem = kUnzipOk;
    Kind kind = Kind::Other;
    QString name;   // cleaned, relative to the destination; "" for the destination itself
    QString target; // a link's target as written in the archive
};

// Names written on Windows may separate folders with "\". The bytes are decoded first: a
// Shift_JIS character can have 0x5C ("\") as its second byte.
QString entry_text(const char* bytes) {
    return bytes ? decode_text(QByteArrayView(bytes)).replace(u'\\', u'/') : QString();
}

// A drive ("C:" or "C:/…") makes a Windows name absolute too; "a:b.txt" is an ordinary name.
bool is_absolute(const QString& name) {
    const bool drive = name.size() >= 2 && name[0].isLetter() && name[1] == u':' &&
                       (name.size() == 2 || name[2] == u'/');
    return name.startsWith(u'/') || drive;
}

bool climbs_out(const QString& cleaned) {
    return cleaned == u".." || cleaned.startsWith(u"../");
}

Entry read_entry(archive_entry* header) {
    Entry entry;
    const QString name = entry_text(archive_entry_pathname(header));
    if (name.isEmpty()) {
        entry.problem = kUnzipUnreadable;
        return entry;
    }
    entry.name = QDir::cleanPath(name);
    if (entry.name == u".")
        entry.name.clear();
    switch (archive_entry_filetype(header)) {
    case AE_IFDIR:
        entry.kind = Kind::Folder;
        break;
    case AE_IFREG:
        entry.kind = Kind::File;
        break;
    case AE_IFLNK:
        entry.kind = Kind::Link;
        entry.target = entry_text(archive_entry_symlink(header));
        break;
    default:
        break;
    }
    if (is_absolute(entry.name) || climbs_out(entry.name) ||
        (entry.name.isEmpty() && entry.kind != Kind::Folder))
        entry.problem = kUnzipOutside;
    else if (entry.kind == Kind::Link &&
             (is_absolute(entry.target) ||
              climbs_out(QDir::cleanPath(QFileInfo(entry.name).path() + u'/' + entry.target))))
        entry.problem = kUnzipOutside;
    else if (entry.kind == Kind::Link && entry.target.isEmpty())
        entry.problem = kUnzipUnreadable;
    return entry;
}

// Calls each(entry) for every header in order; stops at the first failure.
template <typename Each> int for_each_entry(archive* reader, QString& output, Each each) {
    archive_entry* header = nullptr;
    for (;;) {
        const int read = archive_read_next_header(reader, &header);
        if (read == ARCHIVE_EOF)
            return kUnzipOk;
        if (read < ARCHIVE_WARN) {
            output += QString::fromLocal8Bit(archive_error_string(reader)) + u'\n';
            return kUnzipUnreadable;
        }
        const Entry entry = read_entry(header);
        const int result = entry.problem != kUnzipOk ? entry.problem : each(entry);
        if (result != kUnzipOk) {
            output += entry.name + u'\n';
            if (result == kUnzipUnreadable)
                output += QString::fromLocal8Bit(archive_error_string(reader)) + u'\n';
            return result;
        }
    }
}

// The headers alone, so that a bad name fails the extraction before anything is written. An
// archive without anything to make is a failure too: nothing would be extracted.
int list_entries(const QString& archive_path, std::vector<ArchiveItem>& items, QString& output) {
    const Reader reader = open_reader(archive_path, output);
    if (!reader)
        return kUnzipUnreadable;
    const int result = for_each_entry(reader.get(), output, [&items](const Entry& entry) {
        if (!entry.name.isEmpty() && entry.kind != Kind::Other)
            items.push_back({entry.name, entry.kind == Kind::Folder});
        return kUnzipOk;
    });
    if (result == kUnzipOk && items.empty()) {
        output += QStringLiteral("nothing to extract\n");
        return kUnzipNothing;
    }
    return result;
}

class Extraction {
public:
    Extraction(archive* reader, const QString& destination)
        : reader_(reader), destination_(destination) {}

    int entry(const Entry& entry) {
        switch (entry.kind) {
        case Kind::Folder:
            return folder(entry.name);
        case Kind::File:
            return file(entry.name);
        case Kind::Link:
            links_.push_back(entry);
            return kUnzipOk;
        case Kind::Other:
            break; // devices and pipes are not made
        }
        return kUnzipOk;
    }

    // Links come last, so no file is written through a link the archive made.
    int make_links(QString& output) {
        for (const Entry& link : links_) {
            const int made = make_link(link);
            if (made != kUnzipOk) {
                output += link.name + u'\n';
                return made;
            }
        }
        // A link made later can change where an earlier one leads ("a" -> "x/.." before
        // "x" -> "."), so every link is checked again once all exist.
        int result = kUnzipOk;
        for (const Entry& link : links_) {
            if (resolve_inside(destination_, link.name).isEmpty()) {
                QFile::remove(QDir(destination_).filePath(link.name));
                output += link.name + u'\n';
                result = kUnzipOutside;
            }
        }
        return result;
    }

private:
    int make_link(const Entry& link) {
        const QString path = resolve_inside(destination_, link.name);
        if (path.isEmpty())
            return kUnzipOutside;
        if (!replaceable(path) || (QFileInfo(path).isFile() && !QFile::remove(path)))
            return kUnzipWriteFailed;
        return ::symlink(QFile::encodeName(link.target).constData(),
                         QFile::encodeName(path).constData()) == 0
                   ? kUnzipOk
                   : kUnzipWriteFailed;
    }

    int folder(const QString& name) {
        if (name.isEmpty())
            return kUnzipOk;
        const QString path = resolve_inside(destination_, name);
        if (path.isEmpty())
            return kUnzipOutside;
        return QDir().mkpath(path) ? kUnzipOk : kUnzipWriteFailed;
    }

    int file(const QString& name) {
        const QString path = resolve_inside(destination_, name);
        if (path.isEmpty())
            return kUnzipOutside;
        if (!replaceable(path))
            return kUnzipWriteFailed;
        // The old file stays whole until the new content is complete.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return kUnzipWriteFailed;
        std::vector<char> buffer(65536);
        for (;;) {
            const la_ssize_t got = archive_read_data(reader_, buffer.data(), buffer.size());
            if (got == 0)
                break;
            if (got < 0)
                return kUnzipUnreadable;
            if (out.write(buffer.data(), got) != got)
                return kUnzipWriteFailed;
        }
        return out.commit() ? kUnzipOk : kUnzipWriteFailed;
    }

    // Makes the folder of path, and removes a link standing at path itself: a new entry
    // replaces the link, it is never written through it.
    static bool replaceable(const QString& path) {
        const QFileInfo info(path);
        if (!QDir().mkpath(info.path()))
            return false;
        return !info.isSymLink() || QFile::remove(path);
    }

    archive* reader_;
    QString destination_;
    std::vector<Entry> links_;
};

int extract_entries(const QString& archive_path, const QString& destination, QString& output) {
    const Reader reader = open_reader(archive_path, output);
    if (!reader)
        return kUnzipUnreadable;
    Extraction extraction(reader.get(), destination);
    const int result = for_each_entry(reader.get(), output, [&extraction](const Entry& entry) {
        return extraction.entry(entry);
    });
    return result != kUnzipOk ? result : extraction.make_links(output);
}

} // namespace

QString unzip_command_line(const QString& archive, const QString& destination) {
    return u"-x " + quoted(archive) + u' ' + quoted(destination);
}

int UnZip(const QString& command_line, QString& output) {
    output.clear();
    const auto command = parse_command(command_line);
    if (!command) {
        output = QStringLiteral("usage: -x \"archive\" \"destination\"\n");
        return kUnzipBadCommand;
    }
    const Utf8LocaleScope names;
    std::vector<ArchiveItem> items;
    int result = list_entries(command->archive, items, output);
    if (result == kUnzipOk)
        result = QDir().mkpath(command->destination)
                     ? extract_entries(command->archive, command->destination, output)
                     : kUnzipWriteFailed;
    if (result != kUnzipOk)
        qCWarning(lcArchive).noquote()
            << "extracting" << command->archive << "failed with" << result << output.trimmed();
    return result;
}

std::optional<std::vector<ArchiveItem>> archive_items(const QString& archive) {
    const Utf8LocaleScope names;
    std::vector<ArchiveItem> items;
    QString output;
    if (list_entries(archive, items, output) != kUnzipOk) {
        qCWarning(lcArchive).noquote() << "reading" << archive << "failed:" << output.trimmed();
        return std::nullopt;
    }
    return items;
}

void unzip_and_tell(const QString& archive, const QString& destination, MessageBoxes& boxes,
                    const QString& title, const QString& success, const QString& failure) {
    QString output;
    if (UnZip(unzip_command_line(archive, destination), output) == kUnzipOk)
        boxes.message_box(success, kStyleInformation, title);
    else
        boxes.message_box(failure, kStyleExclamation, title);
}

Utf8LocaleScope::Utf8LocaleScope()
    : utf8_(newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
    if (utf8_ != nullptr)
        previous_ = uselocale(utf8_);
}

Utf8LocaleScope::~Utf8LocaleScope() {
    if (utf8_ != nullptr) {
        uselocale(previous_);
        freelocale(utf8_);
    }
}

} // namespace qub
