/*
 * Builds the playlist window: a list view over the store's editing model and nine buttons laid out
 * from a table, sized so the client area keeps the designed size. Button clicks, list mouse events
 * and drops go to handlers that ask the dialogs object for files or answers and then call the
 * store; the store's buttons_changed signal drives the enabled state of four buttons. The rest of
 * the player is reached only through the port and posted command words. Places are converted
 * between pixels and twips through the port, and the normal place is remembered while the window
 * is minimized or maximized.
 */
#include "playlist/playlist_window.h"

#include "common/dispatcher.h"
#include "common/numbers.h"
#include "playlist/media_files.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <functional>

namespace qub {

namespace {

// Sizes were designed as outer sizes of a sizable window on the classic desktop, whose frame
// takes 4 pixels on each side and a 19-pixel caption; the client area keeps the designed size
// whatever frame the window manager draws.
constexpr QSize kFrame(8, 27);
// Outer sizes; kFrame is subtracted before Qt gets them, so the minimum client size is 473 × 288.
constexpr QSize kMinimumOuter(481, 315);
constexpr QPoint kInitialPlace(4, 23);   // 60, 345 twips
constexpr QSize kInitialOuter(473, 283); // 7095 × 4245 twips

// The list leaves this much of the client height to the two rows of buttons; row 1 starts 4
// and row 2 44 pixels below the list.
constexpr int kButtonsHeight = 76;
constexpr int kRow1Gap = 4;
constexpr int kRow2Gap = 44;

// Object name, caption, left edge, row (1 or 2) and size of one button; the top comes from the
// list height at layout time.
struct ButtonSpec {
    const char16_t* name;
    const char16_t* caption;
    int x;
    int row;
    QSize size;
};
// clang-format off
constexpr ButtonSpec kButtons[] = {
    {u"add",         u"追加",             8,   1, {65, 33}},
    {u"add_folder",  u"フォルダを追加",   88,  1, {97, 33}},
    {u"remove",      u"削除",             200, 1, {65, 33}},
    {u"load_list",   u"リスト読み込み",   280, 1, {89, 33}},
    {u"apply",       u"適用",             384, 1, {81, 33}},
    {u"append_list", u"リスト追加",       8,   2, {177, 25}},
    {u"clear_all",   u"全削除",           200, 2, {65, 25}},
    {u"save_list",   u"リスト保存",       280, 2, {89, 25}},
    {u"close",       u"閉じる",           384, 2, {81, 25}},
};
// clang-format on

// Where the buttons whose state the store governs stand in the table above.
constexpr std::size_t kRemove = 2;
// These indices must match positions in kButtons, whose order also fixes the handler each button
// gets.
constexpr std::size_t kApply = 4;
constexpr std::size_t kClearAll = 6;
constexpr std::size_t kSave = 7;

// Passed through dialog_filter, so the dialog shows the caption and matches the three endings in
// any case.
constexpr QStringView kListFilter = u"標準リスト(*.m3u)／WMPリスト(*.asx/*.wpl)|*.m3u;*.asx;*.wpl";

// The editing list's view: reports mouse-downs after the press has changed the selection,
// double-clicks, and files dropped on it.
class EditingListView final : public QListView {
public:
    using QListView::QListView;

    std::function<void(Qt::MouseButton)> on_mouse_down;
    std::function<void()> on_double_click;
    std::function<void(const QMimeData&)> on_drop;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QListView::mousePressEvent(event);
        // Called after the base handler, so the store sees the selection the press produced.
        on_mouse_down(event->button());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QListView::mouseDoubleClickEvent(event);
        on_double_click();
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Drags without URLs are refused by leaving the event unaccepted.
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        // The base drop handling is not called, so the view never inserts or moves items itself.
        on_drop(*event->mimeData());
        event->acceptProposedAction();
    }
};

} // namespace

PlaylistWindow::PlaylistWindow(PlaylistStore& store, const PlaybackState& playback,
                               PlaylistWindowPort& port, std::unique_ptr<PlaylistDialogs> dialogs,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), playback_(playback), port_(port), dialogs_(std::move(dialogs)),
      store_(store) {
    setObjectName(QStringLiteral("PlaylistWindow"));
    setWindowTitle(QStringLiteral("プレイリスト"));
    // Closing this window does not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAcceptDrops(true);

    // All three callbacks are set here; the view calls them without checking.
    auto* list = new EditingListView(this);
    list->on_mouse_down = [this](Qt::MouseButton button) { list_mouse_down(button); };
    list->on_double_click = [this] { list_double_click(); };
    list->on_drop = [this](const QMimeData& mime) { take_drop(mime); };
    list_ = list;
    list_->setObjectName(QStringLiteral("list"));
    // Uniform rows keep layout and scrolling independent of the number of rows.
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideNone);
    list_->setAcceptDrops(true);
    list_->viewport()->setAcceptDrops(true);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(9.75);
    list_->setFont(font);
    // The view shows the store's editing model itself, so store edits appear at once.
    list_->setModel(&store_.editing());

    // The buttons' handlers, in the order of the table.
    void (PlaylistWindow::*const handlers[])() = {
        &PlaylistWindow::add_files, &PlaylistWindow::add_folder, &PlaylistWindow::remove_rows,
        &PlaylistWindow::load_list, &PlaylistWindow::apply,      &PlaylistWindow::append_list,
        &PlaylistWindow::clear_all, &PlaylistWindow::save_list,  &PlaylistWindow::close_window};
    // Compile-time check that the table, the handlers and buttons_ are equally long.
    static_assert(std::size(handlers) == std::tuple_size_v<decltype(buttons_)> &&
                  std::size(kButtons) == std::size(handlers));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new QPushButton(QString::fromUtf16(kButtons[i].caption), this);
        button->setObjectName(QString::fromUtf16(kButtons[i].name));
        button->resize(kButtons[i].size);
        connect(button, &QPushButton::clicked, this, handlers[i]);
        buttons_[i] = button;
    }
    // Connected before the first show_buttons, so later store changes keep the buttons in step.
    connect(&store_, &PlaylistStore::buttons_changed, this, &PlaylistWindow::show_buttons);
    show_buttons();

    setMinimumSize(kMinimumOuter - kFrame);
    setGeometry(QRect(kInitialPlace, kInitialOuter - kFrame));
}

PlaylistWindow::~PlaylistWindow() = default;

// --- showing and placing ---

void PlaylistWindow::show_playlist(bool topmost) {
    // Disabled here and enabled again in close_window, for the time the window is shown.
    port_.set_playlist_item_enabled(false);
    set_topmost(topmost);
    show();
    raise();
    activateWindow();
    list_->setFocus();
    highlight_current_row();
}

void PlaylistWindow::set_topmost(bool topmost) {
    // A matching flag returns early, avoiding the hide and show that changing it causes.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost); // hides the window
    if (visible)
        show();
}

void PlaylistWindow::highlight_current_row() {
    // A hidden window is left alone; show_playlist calls this after show().
    if (!isVisible())
        return;
    const std::optional<int> row = store_.row_to_highlight(playback_.current_index);
    if (!row)
        return;
    // Scrolling to the bottom first means select_row's scrollTo reaches the row by scrolling up.
    list_->scrollToBottom();
    list_->clearSelection();
    select_row(*row);
}

void PlaylistWindow::place(int left, int top, int width) {
    const double tpp = twips_per_pixel();
    // Twips to pixels, rounded: at 15 twips per pixel, 7095 twips become 473 pixels.
    const auto px = [tpp](int twips) { return int(nearest_int(twips / tpp)); };
    // Left, top and width are set and the height is kept; the frame is taken off because the given
    // width is an outer one.
    setGeometry(px(left), px(top), px(width) - kFrame.width(), height());
}

PlaylistWindowPlace PlaylistWindow::saved_place() const {
    // The stored normal place while minimized or maximized, else the current geometry.
    return normal_place_.value_or(place_of(geometry()));
}

PlaylistWindowPlace PlaylistWindow::place_of(const QRect& client) const {
    const double tpp = twips_per_pixel();
    const auto twips = [tpp](int px) { return int(nearest_int(px * tpp)); };
    // The frame width is added back so the saved width is an outer width, as place expects.
    return {twips(client.x()), twips(client.y()), twips(client.width() + kFrame.width())};
}

double PlaylistWindow::twips_per_pixel() const {
    return port_.twips_per_pixel(*this);
}

// --- window events ---

void PlaylistWindow::closeEvent(QCloseEvent* event) {
    // The close box only hides the window, which lives as long as the program; a close the
    // program or the session asks for goes through.
    if (!event->spontaneous())
        return;
    close_window();
    // close_window has hidden the window; ignoring the event keeps Qt from closing it.
    event->ignore();
}

void PlaylistWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) {
            // Keep the normal place for the settings file while the window is not in it.
            const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
            normal_place_ = place_of(normal);
        } else {
            normal_place_.reset();
        }
    }
    QWidget::changeEvent(event);
}

void PlaylistWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The list takes the height above the 76-pixel button band: at the initial client height of
    // 256 it gets 180, row 1 sits at 184 and row 2 at 224.
    const int list_height = height() - kButtonsHeight;
    list_->setGeometry(0, 0, width(), list_height);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int gap = kButtons[i].row == 1 ? kRow1Gap : kRow2Gap;
        buttons_[i]->move(kButtons[i].x, list_height + gap);
    }
}

void PlaylistWindow::dragEnterEvent(QDragEnterEvent* event) {
    // The window accepts URL drags too, so drops beside the list also reach take_drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PlaylistWindow::dropEvent(QDropEvent* event) {
    take_drop(*event->mimeData());
    event->acceptProposedAction();
}

// --- buttons ---

void PlaylistWindow::add_files() {
    // Several files may be chosen; the filter is the shared media pattern list under one caption.
    const QStringList files =
        dialogs_->choose_files(this, QStringLiteral("メディアファイルを追加"),
                               QString(u"メディアファイル|" + kMediaPatterns), true);
    if (!files.isEmpty())
        store_.add(files);
}

void PlaylistWindow::add_folder() {
    // The main window stays disabled while the folder browser runs and is enabled again whatever
    // the answer.
    port_.set_main_enabled(false);
    const QString folder =
        dialogs_->choose_folder(this, QStringLiteral("追加したいフォルダを選択してください。"));
    port_.set_main_enabled(true);
    // The scan pattern follows the extension filter option as it stands at the click.
    if (!folder.isEmpty())
        store_.add(scan_folder(folder, folder_scan_pattern(port_.extension_filter_on())));
}

void PlaylistWindow::remove_rows() {
    const QModelIndex focused = list_->currentIndex();
    if (!focused.isValid())
        return;
    QList<int> selected;
    // Rows come in selection order; the store sorts them and drops out-of-range ones.
    for (const QModelIndex& index : list_->selectionModel()->selectedIndexes())
        selected.append(index.row());
    if (const std::optional<int> row = store_.remove(selected, focused.row()))
        select_row(*row);
}

void PlaylistWindow::clear_all() {
    store_.clear_all();
}

void PlaylistWindow::apply() {
    // The store applies before the main window is shown and "6" is posted, so the word is handled
    // with the new applied list.
    store_.apply();
    port_.show_main();
    port_.post(QStringLiteral("6"));
}

void PlaylistWindow::load_list() {
    // A non-empty editing list is replaced only after a Yes; the text keeps CR LF as the dialogs
    // interface expects.
    if (store_.editing().count() > 0 &&
        !dialogs_->ask_yes_no(
            this, QStringLiteral("破棄"),
            QStringLiteral("現在編集中のリストは破棄されます。\r\nよろしいですか？")))
        return;
    take_list(ListReadMode::Load, QStringLiteral("リストを開く"));
}

void PlaylistWindow::append_list() {
    take_list(ListReadMode::Append, QStringLiteral("リストを追加"));
}

void PlaylistWindow::take_list(ListReadMode mode, const QString& title) {
    const QStringList chosen = dialogs_->choose_files(this, title, kListFilter.toString(), false);
    if (chosen.isEmpty())
        return;
    // Relative entries not found beside the list are looked up in the folder the open dialog
    // left as the current one: the list's own.
    const QString& path = chosen.first();
    // Only NothingTaken warns; Ended, for an empty, unreadable or stopped file, stays silent.
    if (store_.take_list_file(path, mode, QFileInfo(path).absolutePath()) == ListTake::NothingTaken)
        dialogs_->warn(this, QStringLiteral("エラー"),
                       QStringLiteral("有効なファイルが記録されていませんでした。"));
}

void PlaylistWindow::save_list() {
    const QString path = dialogs_->choose_save_path(this, QStringLiteral("リストを保存"),
                                                    QStringLiteral("標準リスト(M3U)|*.m3u"));
    if (path.isEmpty())
        return;
    // Asked here because the save dialog was told not to confirm overwriting.
    if (QFileInfo::exists(path) &&
        !dialogs_->ask_yes_no(this, QStringLiteral("確認"),
                              QStringLiteral("すでにファイルが存在します。上書きしますか？")))
        return;
    if (!store_.save_list(path))
        dialogs_->warn(this, QStringLiteral("書き込みエラー"),
                       QStringLiteral("リストが書き込めません。"));
}

void PlaylistWindow::close_window() {
    // Unapplied edits are dropped before the window hides.
    store_.close();
    port_.set_playlist_item_enabled(true);
    hide();
    port_.set_main_enabled(true);
}

// --- the editing list ---

void PlaylistWindow::list_mouse_down(Qt::MouseButton button) {
    // Remembered so that a double-click counts only when the last press was the left button.
    last_list_button_ = button;
    if (button == Qt::LeftButton)
        store_.left_mouse_down(list_->selectionModel()->hasSelection());
}

void PlaylistWindow::list_double_click() {
    const QModelIndex focused = list_->currentIndex();
    if (last_list_button_ != Qt::LeftButton || !focused.isValid())
        return;
    if (const std::optional<int> n = store_.double_click_index(focused.row()))
        port_.post(QStringLiteral("ms") + QString::number(*n));
}

void PlaylistWindow::take_drop(const QMimeData& mime) {
    QStringList items;
    for (const QUrl& url : mime.urls())
        items.append(url.toLocalFile());
    store_.add(dropped_entries(items, port_.extension_filter_on()));
}

// --- helpers ---

void PlaylistWindow::show_buttons() {
    const EditorButtons b = store_.buttons();
    buttons_[kRemove]->setEnabled(b.remove);
    buttons_[kApply]->setEnabled(b.apply);
    buttons_[kClearAll]->setEnabled(b.clear_all);
    buttons_[kSave]->setEnabled(b.save);
}

void PlaylistWindow::select_row(int row) {
    const QModelIndex index = store_.editing().index(row);
    // Select adds the row to any existing selection and makes it current; highlight_current_row
    // clears first.
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select);
    list_->scrollTo(index);
}

void register_playlist_window_command(Dispatcher& dispatcher, PlaylistWindow& window,
                                      const OptionState& options) {
    // always_on_top is read each time the command runs, as options is captured by reference;
    // window and options must outlive the action.
    dispatcher.set_action(CommandWord::ShowPlaylist, [&window, &options](const QString&) {
        window.show_playlist(options.always_on_top);
        return true;
    });
}

} // namespace qub
