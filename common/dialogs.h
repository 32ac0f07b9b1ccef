#pragma once

#include <QString>
#include <QStringList>

namespace qub {

// Button sets and icons of a message box's style, and the values of "はい" and "いいえ".
inline constexpr int kStyleYesNoQuestion = 36;
inline constexpr int kStyleExclamation = 48;
inline constexpr int kStyleInformation = 64;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// A message box: text with a style (button set plus icon: 48 exclamation, 64 information) and
// a title; answers the value of the button pressed.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual int message_box(const QString& text, int style, const QString& title) = 0;
};

// An open dialog for one existing file, from a filter ("name|*.ext") and a title; answers the
// chosen full path, or "" when the user cancels.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // start: the file name the dialog starts at ("" for its own choice); places: folders offered
    // beside the dialog's own.
    virtual QString open_file_at(const QString& filter, const QString& title, const QString& start,
                                 const QStringList& places) = 0;
    QString open_file(const QString& filter, const QString& title) {
        return open_file_at(filter, title, {}, {});
    }
};

// The dialogs of the open words: media files, or a folder of them.
class MediaDialogs {
public:
    virtual ~MediaDialogs() = default;
    // Existing files from a filter and a title, in the dialog's order; none when cancelled.
    virtual QStringList open_files(const QString& filter, const QString& title) = 0;
    // A folder, asked for with a prompt; "" when cancelled.
    virtual QString choose_folder(const QString& prompt) = 0;
};

// Every dialog the player's command words ask for. The application shows the real ones over
// its main window; tests answer from a script.
class Dialogs : public MessageBoxes, public FileChooser, public MediaDialogs {};

} // namespace qub
