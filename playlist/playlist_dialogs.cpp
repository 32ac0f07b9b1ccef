/*
 * Implements the playlist dialog interface with Qt's file dialogs, the folder browser and message
 * boxes. Every filter arrives as "caption|pattern;pattern" and passes through dialog_filter before
 * a dialog sees it, and the save dialog also takes its default suffix from the first pattern.
 * Message texts have their CR LF line ends turned into LF before a box shows them.
 * standard_playlist_dialogs hands out a new instance that the caller owns.
 */
#include "playlist/playlist_dialogs.h"

#include "playlist/folder_browser.h"
#include "playlist/media_files.h"

#include <QFileDialog>
#include <QMessageBox>

namespace qub {

namespace {

// The dialogs show the filter's caption alone, as the patterns are spelled to ignore case.
constexpr QFileDialog::Options kFileOptions = QFileDialog::HideNameFilterDetails;

// "m3u" for "標準リスト(M3U)|*.m3u;*.txt".
QString first_ending(const QString& filter) {
    // Everything after the first bar, then its first ";"-separated pattern; a filter with no bar,
    // or a first pattern not starting with "*.", gives an empty suffix.
    const QString pattern = filter.section(u'|', 1).section(u';', 0, 0);
    return pattern.startsWith(u"*.") ? pattern.mid(2) : QString();
}

// The text is taken by value so replace works on the copy: "a\r\nb" becomes "a\nb", one line break
// per CR LF line end.
QString message_text(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

class StandardDialogs final : public PlaylistDialogs {
public:
    QStringList choose_files(QWidget* owner, const QString& title, const QString& filter,
                             bool several) override {
        if (several)
            return QFileDialog::getOpenFileNames(owner, title, {}, dialog_filter(filter), nullptr,
                                                 kFileOptions);
        // The single-file dialog gives an empty string on cancel, which is turned into an empty
        // list rather than a list holding one empty path.
        const QString path = QFileDialog::getOpenFileName(owner, title, {}, dialog_filter(filter),
                                                          nullptr, kFileOptions);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }

    QString choose_folder(QWidget* owner, const QString& prompt) override {
        return qub::choose_folder(owner, prompt);
    }

    QString choose_save_path(QWidget* owner, const QString& title, const QString& filter) override {
        QFileDialog dialog(owner, title, {}, dialog_filter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Overwrite confirmation is off because the playlist window asks its own question about an
        // existing file after this returns.
        dialog.setOptions(kFileOptions | QFileDialog::DontConfirmOverwrite);
        // A name typed without an ending gets the filter's, so the open dialog finds it again.
        dialog.setDefaultSuffix(first_ending(filter));
        if (dialog.exec() != QDialog::Accepted)
            return {};
        // value(0) gives an empty string if an accepted dialog reports no file.
        return dialog.selectedFiles().value(0);
    }

    bool ask_yes_no(QWidget* owner, const QString& title, const QString& text) override {
        // Only the Yes button counts; No or any other way of closing the box gives false.
        return QMessageBox::question(owner, title, message_text(text),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }

    void warn(QWidget* owner, const QString& title, const QString& text) override {
        QMessageBox::warning(owner, title, message_text(text));
    }
};

} // namespace

std::unique_ptr<PlaylistDialogs> standard_playlist_dialogs() {
    return std::make_unique<StandardDialogs>();
}

} // namespace qub
