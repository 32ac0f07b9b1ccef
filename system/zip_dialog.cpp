/*
 * Lets the user pick a destination folder for a ZIP archive and extracts it there, with further
 * requests queued so that only one archive is shown at a time. Requests enter through ask, which
 * appends to waiting_. open_next moves the front request into current_ only when none is showing,
 * and show_request then fills the name box, the places box and a folder tree that is filled
 * lazily. Each tree item keeps its full path under kPathRole and a filled flag under kFilledRole,
 * so fill_children reads a folder's sub-folders only once. closeEvent clears current_, restores
 * the main window, emits closed, runs the request's callback and then queues open_next for the
 * next waiting archive.
 */
#include "system/zip_dialog.h"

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
// Each tree item stores its absolute folder path here; folder(), fill_children and show_folder
// read it back.
constexpr int kPathRole = Qt::UserRole;
// Set once an item's sub-folders have been listed, so expanding the item again does not add them a
// second time.
constexpr int kFilledRole = Qt::UserRole + 1;

// The expand arrow is always shown because children are read only on the first expansion;
// fill_children removes the arrow from folders that turn out to be empty.
QTreeWidgetItem* folder_item(const QString& label, const QString& path) {
    auto* item = new QTreeWidgetItem(QStringList{label});
    item->setData(0, kPathRole, path);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

// A linear search by displayed text, exact and case-sensitive; nullptr when no child matches.
QTreeWidgetItem* child_named(QTreeWidgetItem* item, const QString& name) {
    for (int i = 0; i < item->childCount(); ++i) {
        if (item->child(i)->text(0) == name)
            return item->child(i);
    }
    return nullptr;
}
} // namespace

// When boxes is null, boxes_ binds to standard_box_, which the class declares before boxes_, so it
// is already constructed when the reference binds.
ZipDialog::ZipDialog(QWidget* main_window, MessageBoxes* boxes, PlacesFn places)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint), main_window_(main_window),
      boxes_(boxes ? *boxes : standard_box_), places_fn_(std::move(places)),
      archive_name_box_(new QLineEdit(this)), places_box_(new QComboBox(this)),
      folder_tree_(new QTreeWidget(this)),
      own_folder_box_(new QCheckBox(QStringLiteral("ファイルと同名のフォルダを作成する。"), this)),
      status_(new QLabel(this)) {
    setObjectName(QStringLiteral("ZipDialog"));
    setWindowTitle(QStringLiteral("ZIPの解凍：解凍先のフォルダを指定"));
    setAttribute(Qt::WA_QuitOnClose, false);
    archive_name_box_->setObjectName(QStringLiteral("archive_name"));
    archive_name_box_->setReadOnly(true);
    archive_name_box_->setFrame(false);
    places_box_->setObjectName(QStringLiteral("places"));
    folder_tree_->setObjectName(QStringLiteral("folder_tree"));
    folder_tree_->setHeaderHidden(true);
    folder_tree_->setMinimumHeight(200);
    own_folder_box_->setObjectName(QStringLiteral("own_folder"));
    status_->setObjectName(QStringLiteral("status"));
    QFont status_font(QStringLiteral("ＭＳ Ｐゴシック"));
    status_font.setPointSize(12);
    status_->setFont(status_font);
    auto* extract_button = new QPushButton(QStringLiteral("解凍"), this);
    extract_button->setObjectName(QStringLiteral("extract"));
    auto* cancel_button = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_button->setObjectName(QStringLiteral("cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(extract_button);
    buttons->addWidget(cancel_button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(archive_name_box_);
    layout->addWidget(places_box_);
    layout->addWidget(folder_tree_, 1);
    layout->addWidget(own_folder_box_);
    layout->addLayout(buttons);
    resize(360, 400);

    // activated fires only when the user chooses an entry, not on setCurrentIndex, so
    // place_changed's own reset of the index does not call it again.
    connect(places_box_, &QComboBox::activated, this, &ZipDialog::place_changed);
    connect(folder_tree_, &QTreeWidget::itemExpanded, this, &ZipDialog::fill_children);
    connect(extract_button, &QPushButton::clicked, this, &ZipDialog::extract);
    connect(cancel_button, &QPushButton::clicked, this, &ZipDialog::close);
}

void ZipDialog::open_by_menu(FileChooser& chooser) {
    const QString path =
        chooser.open_file(QStringLiteral("ZIPファイル|*.zip"), QStringLiteral("ZIP解凍"));
    if (!path.isEmpty())
        ask({path, true, {}});
}

void ZipDialog::open_zip_dialog(const QString& archive_path, std::function<void()> when_closed) {
    ask({archive_path, false, std::move(when_closed)});
}

bool ZipDialog::sub_folder_option() const {
    return own_folder_box_->isChecked();
}

void ZipDialog::set_sub_folder_option(bool checked) {
    own_folder_box_->setChecked(checked);
}

QString ZipDialog::folder() const {
    const QTreeWidgetItem* item = folder_tree_->currentItem();
    // With no current item, the last folder that could be shown is returned instead.
    return item ? item->data(0, kPathRole).toString() : remembered_folder_;
}

void ZipDialog::ask(Request request) {
    waiting_.push_back(std::move(request));
    // While closeEvent runs the closed signal and the callback, a new request only queues; the
    // open_next call that closeEvent posts at its end shows it.
    if (!closing_)
        open_next();
}

void ZipDialog::open_next() {
    // Only one request is shown at a time; the rest stay in waiting_ until closeEvent empties
    // current_.
    if (current_ || waiting_.empty())
        return;
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    show_request(*current_);
}

void ZipDialog::show_request(const Request& request) {
    // Only menu requests disable the main window; dropped or command-line archives leave it usable
    // and set the busy mark instead.
    if (request.from_menu && main_window_)
        main_window_->setEnabled(false);
    busy_mark_ = !request.from_menu;
    const QFileInfo archive(request.path);
    archive_path_ = request.path;
    archive_name_ = archive.fileName();
    archive_name_box_->setText(archive_name_);
    status_->clear();

    // Volumes come and go, so the places are listed afresh for each archive.
    places_ = places_fn_();
    places_box_->clear();
    for (const Place& place : places_)
        places_box_->addItem(place.label);
    const QString folder = archive.absolutePath();
    // When no place holds the archive's folder (a negative index), that folder itself becomes the
    // tree's root and the places box shows no selection.
    remembered_place_ = place_holding(places_, folder);
    remembered_root_ = remembered_place_ >= 0 ? places_[remembered_place_].path : folder;
    remembered_folder_ = folder;
    places_box_->setCurrentIndex(remembered_place_);
    show_folder(remembered_root_, folder);

    show();
    raise();
    activateWindow();
}

void ZipDialog::closeEvent(QCloseEvent* event) {
    // Accepted, so the dialog hides (a quitting program is not held up by it).
    event->accept();
    // A close with no request open, such as a second close, only accepts the event.
    if (!current_)
        return;
    // The request is moved out and current_ is emptied before the signal and the callback run, so
    // the posted open_next finds no request in the way.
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
    QMetaObject::invokeMethod(this, &ZipDialog::open_next, Qt::QueuedConnection);
}

void ZipDialog::extract() {
    QString destination = folder();
    destination += path_separator(destination);
    // The stem is the name without its last four characters: "song.zip" gives "song". A name of
    // four characters or fewer gives an empty stem, so no sub-folder is added.
    const QString stem =
        archive_name_.size() > 4 ? archive_name_.left(archive_name_.size() - 4) : QString();
    // "..zip" or "...zip" would name no sub-folder or the parent: those stay in the folder.
    if (own_folder_box_->isChecked() && !stem.isEmpty() && stem != u"." && stem != u"..")
        destination += stem + u'/';

    status_->setText(QStringLiteral("解凍中・・・"));
    // Paints the label at once, before the extraction call, instead of waiting for the event loop.
    status_->repaint();
    unzip_and_tell(archive_path_, destination, boxes_, QStringLiteral("ZIPの解凍"),
                   QStringLiteral("正常に解凍できました。"),
                   QStringLiteral("解凍できませんでした"));
    status_->clear();
    // The dialog closes after every extraction, whatever its result, and closeEvent then moves on
    // to the next queued archive.
    close();
}

void ZipDialog::place_changed(int index) {
    // A place is taken only if its index is in range and place_ready accepts its path; otherwise
    // the message is shown and the box and tree go back to the remembered place and folder.
    if (index >= 0 && index < places_.size() && place_ready(places_[index].path)) {
        remembered_place_ = index;
        remembered_root_ = places_[index].path;
        remembered_folder_ = remembered_root_;
        show_folder(remembered_root_, remembered_folder_);
        return;
    }
    boxes_.message_box(QStringLiteral("ドライブの準備ができていません。"), kStyleExclamation,
                       QStringLiteral("エラー"));
    places_box_->setCurrentIndex(remembered_place_);
    show_folder(remembered_root_, remembered_folder_);
}

void ZipDialog::show_folder(const QString& root, const QString& folder) {
    folder_tree_->clear();
    QTreeWidgetItem* item = folder_item(root, root);
    folder_tree_->addTopLevelItem(item);
    // Example: root "/home" and folder "/home/a/b" give "a/b". The loop fills /home, finds or adds
    // "a" and fills it, then does the same for "b", which ends up current. A folder equal to the
    // root gives ".", so only the root is filled.
    const QString relative = QDir(root).relativeFilePath(folder);
    if (relative != u".") {
        for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
            fill_children(item);
            item->setExpanded(true);
            QTreeWidgetItem* next = child_named(item, part);
            if (next == nullptr) { // a hidden folder is not listed, but may be on the way
                // The new item's path is built from its parent's stored path, so a later fill
                // reads the right folder.
                next = folder_item(part, QDir(item->data(0, kPathRole).toString()).filePath(part));
                item->addChild(next);
            }
            item = next;
        }
    }
    // The chosen folder shows its own sub-folders too.
    fill_children(item);
    item->setExpanded(true);
    folder_tree_->setCurrentItem(item);
    folder_tree_->scrollToItem(item);
}

void ZipDialog::fill_children(QTreeWidgetItem* item) {
    // Runs only once per item, although itemExpanded fires on every expansion.
    if (item->data(0, kFilledRole).toBool())
        return;
    item->setData(0, kFilledRole, true);
    const QDir folder(item->data(0, kPathRole).toString());
    const auto subfolders =
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders)
        item->addChild(folder_item(sub.fileName(), sub.filePath()));
    // An empty folder loses its expand arrow once it has been read.
    if (subfolders.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

} // namespace qub
