#pragma once

#include "system/places.h"
#include "system/standard_message_box.h"

#include <QPointer>
#include <QWidget>
#include <deque>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace qub {

// The ZIP tool: extracts one archive into a folder the user picks, optionally into a new
// sub-folder named after the archive. It is not modal: the rest of the program keeps running
// while it is open, and archives asked for meanwhile wait their turn and open one after another.
// Closing (キャンセル, the close box, or after an extraction) hides it; it is made once.
class ZipDialog final : public QWidget {
    Q_OBJECT
public:
    // main_window is disabled while an archive chosen from the menu is open, and enabled and
    // shown whenever the dialog closes. Messages go to boxes, by default the desktop's standard
    // box.
    explicit ZipDialog(QWidget* main_window = nullptr, MessageBoxes* boxes = nullptr,
                       PlacesFn places = system_places);

    // The menu's "ZIP解凍(&R)": asks the chooser for an archive, then opens the dialog for it
    // with the main window disabled. A cancelled open dialog does nothing.
    void open_by_menu(FileChooser& chooser);

    // An archive dropped on the main window or named on the command line: the dialog opens now,
    // or, from the event loop, once the dialogs asked for before it have closed; the busy mark is
    // set while it is open. when_closed runs when this archive's dialog closes.
    void open_zip_dialog(const QString& archive_path, std::function<void()> when_closed = {});

    // True while the dialog serves a dropped or command-line archive.
    bool busy_mark() const { return busy_mark_; }

    // "ファイルと同名のフォルダを作成する。": kept between uses.
    bool sub_folder_option() const;
    void set_sub_folder_option(bool checked);

    // The folder tree's current folder: where "解凍" extracts to.
    QString folder() const;

    // The archive the dialog is open for.
    const QString& archive_path() const { return archive_path_; }

Q_SIGNALS:
    // The dialog has closed (after the extraction's message, when there was one).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Request {
        QString path;
        bool from_menu = false;
        std::function<void()> when_closed;
    };

    void ask(Request request);
    void open_next();
    void show_request(const Request& request);
    void extract();                // "解凍"
    void place_changed(int index); // in the places box
    void show_folder(const QString& root, const QString& folder);
    static void fill_children(QTreeWidgetItem* item);

    QPointer<QWidget> main_window_;
    StandardMessageBoxes standard_box_{this};
    MessageBoxes& boxes_;
    PlacesFn places_fn_;
    QList<Place> places_;
    std::deque<Request> waiting_;
    std::optional<Request> current_;
    QString archive_path_;
    QString archive_name_;
    bool busy_mark_ = false;
    bool closing_ = false;      // while the closed signal and callback run
    int remembered_place_ = -1; // the last place and folder that could be shown
    QString remembered_root_;
    QString remembered_folder_;
    QLineEdit* archive_name_box_;
    QComboBox* places_box_;
    QTreeWidget* folder_tree_;
    QCheckBox* own_folder_box_; // "ファイルと同名のフォルダを作成する。"
    QLabel* status_;
};

} // namespace qub
