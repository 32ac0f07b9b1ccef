/*
 * Holds the applied and the editing playlists and derives the enabled state of four editor buttons
 * from each operation. Each editing method changes the editing list first and then calls after,
 * which feeds buttons_after the new emptiness; set_buttons emits buttons_changed only on a real
 * change. remove cleans up the selection before remove_walk picks the rows and the row to select
 * next. apply, set_lists and enter_single_file_mode also write playback_.playlist_last_index, and
 * apply and set_lists emit applied_changed.
 */
#include "playlist/playlist_store.h"

#include <algorithm>

namespace qub {

EditorButtons buttons_after(EditorOperation operation, EditorButtons before, bool list_empty) {
    // Starting from the old state keeps unnamed flags: Apply after Add turns remove and apply off
    // and leaves clear_all and save on.
    EditorButtons b = before;
    switch (operation) {
    case EditorOperation::Add:
    case EditorOperation::ListTaken:
        b.apply = b.clear_all = b.save = true;
        break;
    case EditorOperation::RemoveKept:
        b.apply = b.save = true;
        break;
    case EditorOperation::RemoveEmptied:
    case EditorOperation::ClearAll:
        b.apply = true;
        b.remove = b.clear_all = b.save = false;
        break;
    case EditorOperation::Apply:
        b.remove = b.apply = false;
        break;
    case EditorOperation::Close:
        b.remove = b.apply = false;
        // Close has already restored the applied list, so clear_all and save follow whether that
        // list is empty.
        b.clear_all = b.save = !list_empty;
        break;
    case EditorOperation::LoadNothing:
        b.apply = b.clear_all = false;
        break;
    case EditorOperation::AppendNothing:
        // An append that took nothing disables apply and clear_all only when the editing list is
        // empty.
        if (list_empty)
            b.apply = b.clear_all = false;
        break;
    case EditorOperation::LeftDownWithSelection:
        b.remove = true;
        break;
    }
    return b;
}

RowRemoval remove_walk(int count, const QList<int>& selected_rows, int focused_row) {
    RowRemoval removal;
    // Without a valid focused row no row is removed and no row is selected.
    if (focused_row < 0 || focused_row >= count)
        return removal;
    if (selected_rows.size() <= 1) {
        // The focused row goes, selected or not; its place passes to the next row.
        removal.rows = {focused_row};
        // Focus on row 4 of 5 selects row 3, the new last row; a one-row list has nothing left to
        // select.
        if (count > 1)
            removal.select_after = std::min(focused_row, count - 2);
        return removal;
    }
    removal.rows = selected_rows;
    // n starts one past the focused row and drops with every removed row, wherever it stood.
    const int n = focused_row + 1 - int(selected_rows.size());
    const int left = count - int(selected_rows.size());
    if (left == 0)
        return removal;
    // With 10 rows and rows {2, 5, 7} selected: focus 7 gives n = 5, left = 7, so row 5; focus 1
    // gives n = -1, so min(1, 6) = 1; with {7, 8, 9} and focus 9, n = left = 7, so row 6.
    if (n == left)
        removal.select_after = n - 1;
    else if (n < 0)
        removal.select_after = std::min(focused_row, left - 1);
    else
        removal.select_after = n;
    return removal;
}

PlaylistStore::PlaylistStore(PlaybackState& playback, QObject* parent)
    : QObject(parent), playback_(playback) {}

void PlaylistStore::set_buttons(EditorButtons buttons) {
    // Equal states emit nothing, so connected views update only on a change.
    if (buttons == buttons_)
        return;
    buttons_ = buttons;
    Q_EMIT buttons_changed();
}

void PlaylistStore::after(EditorOperation operation) {
    set_buttons(buttons_after(operation, buttons_, editing_.count() == 0));
}

void PlaylistStore::add(const QStringList& entries) {
    editing_.append(entries);
    after(EditorOperation::Add);
}

std::optional<int> PlaylistStore::remove(const QList<int>& selected_rows, int focused_row) {
    QList<int> selected;
    // Out-of-range rows are dropped; sort and unique then give remove_walk the ascending list
    // without repeats it requires.
    for (int row : selected_rows) {
        if (row >= 0 && row < editing_.count())
            selected.append(row);
    }
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    const RowRemoval removal = remove_walk(editing_.count(), selected, focused_row);
    if (removal.rows.isEmpty())
        return std::nullopt;
    editing_.remove_rows(removal.rows);
    // The emptiness after removal picks the operation, as the two disable different buttons.
    after(editing_.count() == 0 ? EditorOperation::RemoveEmptied : EditorOperation::RemoveKept);
    return removal.select_after;
}

void PlaylistStore::clear_all() {
    editing_.clear();
    after(EditorOperation::ClearAll);
}

void PlaylistStore::apply() {
    applied_ = editing_.entries();
    playback_.playlist_last_index = editing_last_index();
    after(EditorOperation::Apply);
    // The buttons are updated before applied_changed is emitted.
    Q_EMIT applied_changed();
}

void PlaylistStore::close() {
    editing_.replace_all(applied_);
    after(EditorOperation::Close);
}

void PlaylistStore::left_mouse_down(bool rows_selected) {
    if (rows_selected)
        after(EditorOperation::LeftDownWithSelection);
}

std::optional<int> PlaylistStore::double_click_index(int focused_row) const {
    if (focused_row < 0 || focused_row >= editing_.count())
        return std::nullopt;
    // Equal lengths are taken to mean the same order; otherwise the earliest applied entry with
    // the same text is used, which for duplicates is the first one.
    if (editing_.count() == applied_.size())
        return focused_row;
    const auto at = applied_.indexOf(editing_.entry(focused_row));
    return at < 0 ? std::nullopt : std::optional<int>(int(at));
}

std::optional<int> PlaylistStore::row_to_highlight(int current_index) const {
    // A row is highlighted only when it exists in both lists with the same entry.
    if (current_index < 0 || current_index >= editing_.count() ||
        current_index >= applied_.size() ||
        editing_.entry(current_index) != applied_.at(current_index))
        return std::nullopt;
    return current_index;
}

ListTake PlaylistStore::take_list_file(const QString& path, ListReadMode mode,
                                       const QString& current_folder) {
    // Load clears before reading, so even a failed read leaves the editing list empty.
    if (mode == ListReadMode::Load)
        editing_.clear();
    // clear_all is turned on before reading, while the other buttons keep their state until after
    // decides.
    set_buttons({.remove = buttons_.remove,
                 .apply = buttons_.apply,
                 .clear_all = true,
                 .save = buttons_.save});
    const ListReadResult result = read_playlist_file(path, mode, current_folder);
    editing_.append(result.entries);
    // Entries read before a stop stay in the list, so they can be applied and saved too.
    if (!result.entries.isEmpty()) {
        after(EditorOperation::ListTaken);
        return result.end == ListReadEnd::Finished ? ListTake::Taken : ListTake::Ended;
    }
    // A stopped or empty file that gave no entries returns without a message and without another
    // button update.
    if (result.end != ListReadEnd::Finished)
        return ListTake::Ended;
    after(mode == ListReadMode::Load ? EditorOperation::LoadNothing
                                     : EditorOperation::AppendNothing);
    return ListTake::NothingTaken;
}

bool PlaylistStore::save_list(const QString& path) const {
    return write_playlist_file(path, editing_.entries());
}

void PlaylistStore::set_lists(const QStringList& entries) {
    applied_ = entries;
    editing_.replace_all(entries);
    // An empty list gives last index -1.
    playback_.playlist_last_index = int(entries.size()) - 1;
    Q_EMIT applied_changed();
}

void PlaylistStore::enter_single_file_mode() {
    applied_.clear();
    editing_.clear();
    playback_.playlist_last_index = 0;
    set_buttons(
        {.remove = buttons_.remove, .apply = false, .clear_all = false, .save = buttons_.save});
}

} // namespace qub
