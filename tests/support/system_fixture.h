#pragma once

#include "common/dialogs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace qub::test {

// One entry of a ZIP archive that a test builds.
struct ZipItem {
    enum class Type { File, Folder, Link };
    QString name;
    QByteArray data; // a file's content, or a link's target
    Type type = Type::File;
};

enum class NameBytes {
    Utf8,  // UTF-8 with the UTF-8 flag
    Cp932, // Shift_JIS without the flag, as Windows archivers write them
};

// Writes a deflated ZIP archive with libarchive. Names are stored exactly as given ("..",
// absolute names and "\" included).
void write_zip(const QString& path, const std::vector<ZipItem>& items,
               NameBytes names = NameBytes::Utf8);

// Bytes that deflate cannot shrink, so that damage or a cut lands inside them.
QByteArray incompressible(int size);

// The ZIP archive zip cut just before its central directory, as a broken download leaves it:
// every entry is whole, the directory at the end is missing.
QByteArray cut_before_central_directory(const QByteArray& zip);

// The build's package of the sample skin (one folder "sample/").
QString sample_package();

// Stands in for a message box: records each message and answers with one button value.
class MessageRecorder final : public MessageBoxes {
public:
    struct Shown {
        QString text;
        int style = 0;
        QString title;
        QString note; // what note() said while the message was up
    };

    int message_box(const QString& text, int style, const QString& title) override {
        shown.push_back({text, style, title, note ? note() : QString()});
        return answer;
    }

    std::vector<Shown> shown;
    std::function<QString()> note;
    int answer = 1; // the button value every message returns
};

// Stands in for an open dialog: records each filter and title (and the start and places the
// dialog was given) and answers one path.
class ChooserRecorder final : public FileChooser {
public:
    QString open_file_at(const QString& filter, const QString& title, const QString& start,
                         const QStringList& places) override {
        asked << filter << title;
        started_at << start;
        offered = places;
        return answer;
    }

    QStringList asked;
    QStringList started_at;
    QStringList offered;
    QString answer; // "" is a cancelled dialog
};

} // namespace qub::test
