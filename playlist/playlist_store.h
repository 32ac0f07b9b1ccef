#pragma once

#include "common/player_state.h"
#include "playlist/editing_list_model.h"
#include "playlist/playlist_file.h"

#include <QObject>
#include <QStringList>
#include <optional>

namespace qub {

// The enabled state of the playlist window's buttons that the lists' contents govern.
struct EditorButtons {
    bool remove = false;    // "削除"
    bool apply = false;     // "適用"
    bool clear_all = false; // "全削除"
    bool save = false;      // "リスト保存"
    bool operator==(const EditorButtons&) const = default;
};

enum class EditorOperation {
    Add,           // "追加", "フォルダを追加", files dropped
    RemoveKept,    // "削除" with rows left
    RemoveEmptied, // "削除" that emptied the list
    ClearAll,      // "全削除"
    Apply,         // "適用"
    Close,         // "閉じる" or the close box
    ListTaken,     // "リスト読み込み" or "リスト追加" took entries
    LoadNothing,   // "リスト読み込み" took none
    AppendNothing, // "リスト追加" took none
    LeftDownWithSelection,
};

// The buttons after an operation, from the buttons before it and whether the editing list is
// now empty. Buttons an operation does not name keep their state.
EditorButtons buttons_after(EditorOperation operation, EditorButtons before, bool list_empty);

// What "削除" does to a list of `count` rows with the given rows selected (ascending, no
// repeats) and the focus on `focused_row` (which need not be selected).
struct RowRemoval {
    QList<int> rows;                 // the rows to remove, ascending
    std::optional<int> select_after; // the row to select afterwards, in the shortened list
};
RowRemoval remove_walk(int count, const QList<int>& selected_rows, int focused_row);

// How taking a list file into the editing list ended.
enum class ListTake {
    Taken,        // entries were added
    NothingTaken, // the file was read to its end and named no existing file: warn the user
    Ended,        // empty or unreadable file, or reading stopped: no message
};

// The playlist store: the applied list (what the player plays) and the editing
// list (what the user edits), with the buttons of the playlist window that follow
// them. Owned by the player core; writes the playlist's last index in the playback record. Windows
// show dialogs, questions and messages and post command words; the store only changes the lists.
class PlaylistStore final : public QObject {
    Q_OBJECT
public:
    explicit PlaylistStore(PlaybackState& playback, QObject* parent = nullptr);

    const QStringList& applied() const { return applied_; }
    EditingListModel& editing() { return editing_; }
    const EditingListModel& editing() const { return editing_; }
    // `editing last index`: −1 when the editing list is empty.
    int editing_last_index() const { return editing_.count() - 1; }
    EditorButtons buttons() const { return buttons_; }
    void set_buttons(EditorButtons buttons);

    // "追加", "フォルダを追加" and drops: the entries go to the end of the editing list.
    void add(const QStringList& entries);
    // "削除": removes rows by the walk above; returns the row to select, if any. Nothing
    // happens without a focused row (focused_row outside the list).
    std::optional<int> remove(const QList<int>& selected_rows, int focused_row);
    // "全削除".
    void clear_all();
    // "適用": the applied list becomes the editing list and the `playlist last index` its
    // last index. The window then shows the main window and posts "6".
    void apply();
    // "閉じる" and the close box: unapplied edits are dropped.
    void close();
    // A left mouse-down on the editing list.
    void left_mouse_down(bool rows_selected);

    // The applied index a double-click on the focused row asks to play ("ms" + index):
    // the row itself when both lists are equally long, else the first applied entry with the
    // row's text; nullopt when there is none.
    std::optional<int> double_click_index(int focused_row) const;
    // The row to select when the window is shown or the track changes: the `current index`,
    // when the editing and applied entries there are the same.
    std::optional<int> row_to_highlight(int current_index) const;

    // "リスト読み込み" (load) and "リスト追加" (append) after the user chose the file.
    ListTake take_list_file(const QString& path, ListReadMode mode, const QString& current_folder);
    // "リスト保存": writes the editing list. False when the file could not be written.
    bool save_list(const QString& path) const;

    // Both lists rebuilt with the same entries (file intake, the start-up reload); the
    // `playlist last index` follows. The caller sets the buttons.
    void set_lists(const QStringList& entries);
    // A single file is loaded: both lists emptied, `playlist last index` 0, "全削除" and "適用"
    // disabled.
    void enter_single_file_mode();

Q_SIGNALS:
    void buttons_changed();
    // The applied list was replaced ("適用", set_lists).
    void applied_changed();

private:
    void after(EditorOperation operation);

    PlaybackState& playback_;
    QStringList applied_;
    EditingListModel editing_;
    EditorButtons buttons_;
};

} // namespace qub
