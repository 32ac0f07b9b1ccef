/*
 * Lets the user choose the folder a ZIP archive is extracted into, showing one archive at a time.
 * Requests come from the menu through the file chooser, or from callers with a callback for the
 * close. Both go through ask into waiting_. open_next moves the front request into current_, and
 * show_request lists the places and builds the folder tree down to the archive's own folder. The
 * tree lists sub-folders lazily, one level per expanded item. extract builds the destination,
 * unzips and closes. closeEvent ends current_, enables the main window again, runs the callback
 * and schedules the next request.
 */
#include "system/form10.h"

#include "common/paths.h"
#include "system/archive.h"
#include "system/standard_message_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qub {

namespace {
// Item data roles: the folder's full path, and whether its sub-folders have been listed yet.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

QTreeWidgetItem* folder_item(const QString& label, const QString& path) {
    auto* item = new QTreeWidgetItem(QStringList{label});
    item->setData(0, kPathRole, path);
    // A new item shows an expander until it has been listed, so a folder whose contents are not
    // yet known can still be opened.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

QTreeWidgetItem* child_named(QTreeWidgetItem* item, const QString& name) {
    for (int i = 0; i < item->childCount(); ++i) {
        if (item->child(i)->text(0) == name)
            return item->child(i);
    }
    return nullptr;
}
} // namespace

// When no message boxes are passed, messages go through standard_box_.
Form10::Form10(QWidget* main_window, MessageBoxes* boxes, PlacesFn places)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint), main_window_(main_window),
      boxes_(boxes ? *boxes : standard_box_), places_fn_(std::move(places)),
      text1_(new QLineEdit(this)), drive1_(new QComboBox(this)), dir1_(new QTreeWidget(this)),
      check1_(new QCheckBox(QStringLiteral("ファイルと同名のフォルダを作成する。"), this)),
      label4_(new QLabel(this)) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("ZIPの解凍：解凍先のフォルダを指定"));
    setAttribute(Qt::WA_QuitOnClose, false);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setFrame(false);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setHeaderHidden(true);
    dir1_->setMinimumHeight(200);
    check1_->setObjectName(QStringLiteral("Check1"));
    label4_->setObjectName(QStringLiteral("Label4"));
    QFont status_font(QStringLiteral("ＭＳ Ｐゴシック"));
    status_font.setPointSize(12);
    label4_->setFont(status_font);
    auto* extract_button = new QPushButton(QStringLiteral("解凍"), this);
    extract_button->setObjectName(QStringLiteral("Command1"));
    auto* cancel_button = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_button->setObjectName(QStringLiteral("Command2"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(label4_, 1);
    buttons->addWidget(extract_button);
    buttons->addWidget(cancel_button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text1_);
    layout->addWidget(drive1_);
    layout->addWidget(dir1_, 1);
    layout->addWidget(check1_);
    layout->addLayout(buttons);
    resize(360, 400);

    connect(drive1_, &QComboBox::activated, this, &Form10::drive_changed);
    connect(dir1_, &QTreeWidget::itemExpanded, this, &Form10::fill_children);
    connect(extract_button, &QPushButton::clicked, this, &Form10::extract);
    connect(cancel_button, &QPushButton::clicked, this, &Form10::close);
}

void Form10::open_by_menu(FileChooser& chooser) {
    const QString path =
        chooser.open_file(QStringLiteral("ZIPファイル|*.zip"), QStringLiteral("ZIP解凍"));
    if (!path.isEmpty())
        ask({path, true, {}});
}

void Form10::open_zip_dialog(const QString& archive_path, std::function<void()> when_closed) {
    ask({archive_path, false, std::move(when_closed)});
}

bool Form10::sub_folder_option() const {
    return check1_->isChecked();
}

void Form10::set_sub_folder_option(bool checked) {
    check1_->setChecked(checked);
}

QString Form10::folder() const {
    const QTreeWidgetItem* item = dir1_->currentItem();
    // With no current tree item, this is the folder remembered for the current archive or place.
    return item ? item->data(0, kPathRole).toString() : remembered_folder_;
}

void Form10::ask(Request request) {
    waiting_.push_back(std::move(request));
    // While closeEvent is running the callbacks, closing_ keeps new requests in the queue; the
    // open_next queued at the end of closeEvent picks them up.
    if (!closing_)
        open_next();
}

void Form10::open_next() {
    // Only one request is shown at a time; later ones wait in arrival order.
    if (current_ || waiting_.empty())
        return;
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    show_request(*current_);
}

void Form10::show_request(const Request& request) {
    // A menu request disables the main window until the close. busy_mark_ is set only for requests
    // from callers.
    if (request.from_menu && main_window_)
        main_window_->setEnabled(false);
    busy_mark_ = !request.from_menu;
    const QFileInfo archive(request.path);
    archive_path_ = request.path;
    archive_name_ = archive.fileName();
    text1_->setText(archive_name_);
    label4_->clear();

    // Volumes come and go, so the places are listed afresh for each archive.
    places_ = places_fn_();
    drive1_->clear();
    for (const Place& place : places_)
        drive1_->addItem(place.label);
    const QString folder = archive.absolutePath();
    // The place holding the archive's folder becomes the tree's root. When no place holds it, the
    // index is below zero, the folder itself becomes the root, and the combo box is left with no
    // current entry.
    remembered_place_ = place_holding(places_, folder);
    remembered_root_ = remembered_place_ >= 0 ? places_[remembered_place_].path : folder;
    remembered_folder_ = folder;
    drive1_->setCurrentIndex(remembered_place_);
    show_folder(remembered_root_, folder);

    show();
    raise();
    activateWindow();
}

void Form10::closeEvent(QCloseEvent* event) {
    // Accepted, so the dialog hides (a quitting program is not held up by it).
    event->accept();
    if (!current_)
        return;
    // The request is moved out and current_ is reset before the signal and callback run, so a
    // callback that asks again finds no current request and is only queued.
    const Request done = std::move(*current_);
    current_.reset();
    busy_mark_ = false;
    if (main_window_) {
        main_window_->setEnabled(true);
        main_window_->show();
    }
    closing_ = true;
    Q_EMIT closed();
    if (done.when_closed)
        done.when_closed();
    closing_ = false;
    // The next waiting archive shows the dialog again once this close has hidden it.
    QMetaObject::invokeMethod(this, &Form10::open_next, Qt::QueuedConnection);
}

void Form10::extract() {
    QString destination = folder();
    destination += path_separator(destination);
    // Drops the last four characters, so "songs.zip" gives "songs"; a name of four characters or
    // fewer gives no stem.
    const QString stem =
        archive_name_.size() > 4 ? archive_name_.left(archive_name_.size() - 4) : QString();
    // "..zip" or "...zip" would name no sub-folder or the parent: those stay in the folder.
    if (check1_->isChecked() && !stem.isEmpty() && stem != u"." && stem != u"..")
        destination += stem + u'/';

    label4_->setText(QStringLiteral("解凍中・・・"));
    // repaint paints the label immediately, because the unzip then runs on this thread before
    // events are processed.
    label4_->repaint();
    unzip_and_tell(archive_path_, destination, boxes_, QStringLiteral("ZIPの解凍"),
                   QStringLiteral("正常に解凍できました。"),
                   QStringLiteral("解凍できませんでした"));
    label4_->clear();
    // close goes through closeEvent, which ends the request and moves on to the next one.
    close();
}

void Form10::drive_changed(int index) {
    // A place is taken only when its index is in range and place_ready accepts its path. Otherwise
    // an error is shown, and the combo box and tree go back to the remembered place and folder.
    if (index >= 0 && index < places_.size() && place_ready(places_[index].path)) {
        remembered_place_ = index;
        remembered_root_ = places_[index].path;
        remembered_folder_ = remembered_root_;
        show_folder(remembered_root_, remembered_folder_);
        return;
    }
    boxes_.message_box(QStringLiteral("ドライブの準備ができていません。"), kStyleExclamation,
                       QStringLiteral("エラー"));
    drive1_->setCurrentIndex(remembered_place_);
    show_folder(remembered_root_, remembered_folder_);
}

void Form10::show_folder(const QString& root, const QString& folder) {
    dir1_->clear();
    QTreeWidgetItem* item = folder_item(root, root);
    dir1_->addTopLevelItem(item);
    // For example, root "/media/usb" and folder "/media/usb/a/b" give "a/b", which is walked as
    // "a" then "b". When the two are the same, the result is ".".
    const QString relative = QDir(root).relativeFilePath(folder);
    if (relative != u".") {
        for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
            fill_children(item);
            item->setExpanded(true);
            QTreeWidgetItem* next = child_named(item, part);
            if (next == nullptr) { // a hidden folder is not listed, but may be on the way
                next = folder_item(part, QDir(item->data(0, kPathRole).toString()).filePath(part));
                item->addChild(next);
            }
            item = next;
        }
    }
    // The chosen folder shows its own sub-folders too.
    fill_children(item);
    item->setExpanded(true);
    dir1_->setCurrentItem(item);
    dir1_->scrollToItem(item);
}

void Form10::fill_children(QTreeWidgetItem* item) {
    // Each item is listed only once. The flag is set before listing, so a folder that yields no
    // sub-folders is not read again.
    if (item->data(0, kFilledRole).toBool())
        return;
    item->setData(0, kFilledRole, true);
    const QDir folder(item->data(0, kPathRole).toString());
    const auto subfolders =
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders)
        item->addChild(folder_item(sub.fileName(), sub.filePath()));
    if (subfolders.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

} // namespace qub
