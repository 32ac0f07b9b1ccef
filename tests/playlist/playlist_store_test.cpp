/*
 * Tests PlaylistStore, which keeps an editing list, an item model shown by the window, beside an
 * applied list tied to the shared playback state. Rows enter through set_lists, add or a list
 * file, and leave through remove and clear_all. apply copies the editing list into the applied
 * list, and close puts the applied list back into the editor. Each test checks the rows that
 * result, the editor's button states, the last indices in the store and in state.playback, and how
 * editing rows map to applied entries. The last test covers which dropped paths dropped_entries
 * takes.
 */
#include "common/text_codec.h"
#include "playlist/media_files.h"
#include "playlist/playlist_store.h"
#include "tests/playlist/fixture.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

using qub::EditorButtons;
using qub::ListReadMode;
using qub::ListTake;

// rows(3) gives "/m/r0", "/m/r1" and "/m/r2". These paths need not exist, since the tests only
// edit the lists.
QStringList rows(int count, const QString& prefix = QStringLiteral("/m/r")) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(prefix + QString::number(i));
    return out;
}

// state is declared before store because the store is built on its playback block. The tester
// aborts the test on the first change notification that disagrees with the model's contents.
class Store : public ::testing::Test {
protected:
    qub::PlayerState state;
    qub::PlaylistStore store{state.playback};
    // Checks every change notification of the editing list against its contents.
    QAbstractItemModelTester tester{&store.editing(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// With zero or one row selected, the focused row is removed; with two or more, the selected rows
// are. The row to select then follows from n = focused - removed + 1. If n reaches the new length,
// the last row is selected. If n is below zero, the focused index is used, moved back to the last
// row if it lies past the end. Nothing is selected once the list is empty. For example, with 8
// rows, removing 2-4 with focus on 4 gives n = 4 - 3 + 1 = 2.
TEST_F(Store, RemoveWalk) {
    struct Case {
        const char* what;
        int count;
        QList<int> selected;
        int focused;
        QList<int> left; // indices of the original rows that stay
        std::optional<int> select;
    };
    const Case cases[] = {
        {"rows 2-4 selected, focus on 4: the former row 5", 8, {2, 3, 4}, 4, {0, 1, 5, 6, 7}, 2},
        {"one selected and focused", 5, {3}, 3, {0, 1, 2, 4}, 3},
        {"the last row: the new last row", 5, {4}, 4, {0, 1, 2, 3}, 3},
        {"nothing selected: the focused row goes", 5, {}, 1, {0, 2, 3, 4}, 1},
        {"one selected elsewhere: still the focused row", 5, {0}, 2, {0, 1, 3, 4}, 2},
        {"the only row", 1, {0}, 0, {}, std::nullopt},
        {"n reaches the new length", 4, {2, 3}, 3, {0, 1}, 1},
        {"rows after the focus lower n too", 8, {5, 6}, 1, {0, 1, 2, 3, 4, 7}, 0},
        {"n below zero: the focused row's place", 10, {0, 8}, 0, {1, 2, 3, 4, 5, 6, 7, 9}, 0},
        {"n below zero past the end: the last row", 5, {0, 1, 3, 4}, 2, {2}, 0},
        {"every row", 3, {0, 1, 2}, 1, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        store.set_lists(rows(c.count));
        const std::optional<int> select = store.remove(c.selected, c.focused);
        QStringList expected;
        for (int row : c.left)
            expected.append(rows(c.count).at(row));
        EXPECT_EQ(store.editing().entries(), expected) << c.what;
        EXPECT_EQ(select, c.select) << c.what;
        // The last index is always count - 1, so it is -1 when every row is removed.
        EXPECT_EQ(store.editing_last_index(), int(expected.size()) - 1) << c.what;
    }
    store.set_lists(rows(3));
    EXPECT_EQ(store.remove({0}, -1), std::nullopt); // no focused row: nothing happens
    EXPECT_EQ(store.editing().count(), 3);
}

// Remove is enabled only by a left press with a selection, and apply or close turn it off again.
// Apply is enabled by each edit and disabled by apply and close. Clear-all and save follow whether
// the editing list has rows.
TEST_F(Store, ButtonsFollowEachOperation) {
    const auto expect = [this](EditorButtons b, const char* after) {
        EXPECT_EQ(store.buttons().remove, b.remove) << after;
        EXPECT_EQ(store.buttons().apply, b.apply) << after;
        EXPECT_EQ(store.buttons().clear_all, b.clear_all) << after;
        EXPECT_EQ(store.buttons().save, b.save) << after;
    };
    expect({false, false, false, false}, "start");
    store.add(rows(3));
    expect({false, true, true, true}, "add");
    store.left_mouse_down(false);
    expect({false, true, true, true}, "left down, nothing selected");
    store.left_mouse_down(true);
    expect({true, true, true, true}, "left down with a selection");
    store.apply();
    expect({false, false, true, true}, "apply");
    store.remove({}, 0);
    expect({false, true, true, true}, "remove, rows left");
    store.remove({0, 1}, 1);
    expect({false, true, false, false}, "remove, emptied");
    store.close();
    expect({false, false, true, true}, "close restores three rows");
    store.clear_all();
    expect({false, true, false, false}, "clear all");
    store.apply();
    store.close();
    expect({false, false, false, false}, "close with nothing applied");
}

// The applied list and playlist_last_index change only on apply, set_lists or single-file mode,
// never on editing alone. In single-file mode both lists are empty but playlist_last_index is 0,
// as in the navigation test's single-file row.
TEST_F(Store, ApplyCloseAndTheLastIndices) {
    store.add(rows(4));
    EXPECT_EQ(store.editing_last_index(), 3);
    store.apply();
    EXPECT_EQ(store.applied(), rows(4));
    EXPECT_EQ(state.playback.playlist_last_index, 3);

    store.clear_all();
    EXPECT_EQ(store.editing_last_index(), -1);
    EXPECT_EQ(store.applied(), rows(4)); // untouched until applied
    store.close();
    EXPECT_EQ(store.editing().entries(), rows(4));
    EXPECT_EQ(store.editing_last_index(), 3);

    store.clear_all();
    store.apply();
    EXPECT_TRUE(store.applied().isEmpty());
    EXPECT_EQ(state.playback.playlist_last_index, -1);

    store.set_lists(rows(2));
    EXPECT_EQ(state.playback.playlist_last_index, 1);
    store.enter_single_file_mode();
    EXPECT_TRUE(store.applied().isEmpty());
    EXPECT_EQ(store.editing_last_index(), -1);
    EXPECT_EQ(state.playback.playlist_last_index, 0);
    EXPECT_FALSE(store.buttons().apply);
    EXPECT_FALSE(store.buttons().clear_all);
}

// When the two lists are the same length, a row gives its own index. Otherwise the result follows
// the row's entry: row 2 holds r3 and gives 3, and rows whose entries are not in the applied list
// give nothing. row_to_highlight takes an applied index and returns it only if the editing row
// there holds the same entry.
TEST_F(Store, DoubleClickAndHighlightFindTheAppliedEntry) {
    store.set_lists(rows(10));
    store.remove({}, 2);                       // nine rows, not applied
    EXPECT_EQ(store.double_click_index(2), 3); // the row now shows applied entry 3
    store.add({"/m/new"}); // equal lengths again, contents differ: each row's own index
    EXPECT_EQ(store.double_click_index(2), 2);
    EXPECT_EQ(store.double_click_index(9), 9);
    store.add({"/m/newer"}); // eleven against ten: rows added since the apply post nothing
    EXPECT_EQ(store.double_click_index(9), std::nullopt);
    EXPECT_EQ(store.double_click_index(10), std::nullopt);
    EXPECT_EQ(store.double_click_index(2), 3);
    EXPECT_EQ(store.double_click_index(-1), std::nullopt);

    store.set_lists(rows(5));
    EXPECT_EQ(store.row_to_highlight(4), 4);
    store.remove({}, 0);
    EXPECT_EQ(store.row_to_highlight(1), std::nullopt); // the entries there differ
    EXPECT_EQ(store.row_to_highlight(4), std::nullopt); // past the editing list
    EXPECT_EQ(store.row_to_highlight(-1), std::nullopt);
}

TEST_F(Store, TakingListFiles) {
    qub::test::FileTree tree;
    tree.touch({"a.mp3", "b.mp3"});
    const QString good = tree.write("good.m3u", "a.mp3\r\nb.mp3\r\n");
    const QString none = tree.write("none.m3u", "#EXTM3U\r\nmissing.mp3\r\n");
    const QString empty = tree.write("empty.m3u");
    const QString cut = tree.write(
        "cut.asx", "<Asx Version=\"3.0\">\r\n<Ref href = \"a.mp3\"/>\r\n<Ref href = \"b");
    const QStringList ab = tree.expand({"%R/a.mp3", "%R/b.mp3"});

    // A read that accepts entries loads or appends them; in both modes the result is Taken.
    EXPECT_EQ(store.take_list_file(good, ListReadMode::Load, {}), ListTake::Taken);
    EXPECT_EQ(store.editing().entries(), ab);
    EXPECT_EQ(store.buttons(), (EditorButtons{false, true, true, true}));
    EXPECT_EQ(store.take_list_file(good, ListReadMode::Append, {}), ListTake::Taken);
    EXPECT_EQ(store.editing().entries(), ab + ab);

    // Appending nothing leaves the list and its buttons; loading nothing empties both.
    EXPECT_EQ(store.take_list_file(none, ListReadMode::Append, {}), ListTake::NothingTaken);
    EXPECT_EQ(store.editing().entries(), ab + ab);
    EXPECT_EQ(store.buttons(), (EditorButtons{false, true, true, true}));
    EXPECT_EQ(store.take_list_file(none, ListReadMode::Load, {}), ListTake::NothingTaken);
    EXPECT_EQ(store.editing().count(), 0);
    EXPECT_EQ(store.buttons(), (EditorButtons{false, false, false, true}));

    // An empty file ends quietly, after the list was emptied and "全削除" enabled.
    store.add(ab);
    // An empty file and a stopped read both give Ended, but the stopped read keeps the entries it
    // had read.
    EXPECT_EQ(store.take_list_file(empty, ListReadMode::Load, {}), ListTake::Ended);
    EXPECT_EQ(store.editing().count(), 0);
    EXPECT_TRUE(store.buttons().clear_all);

    // Entries read before a stop stay, and can be applied.
    store.clear_all();
    // The applied list is emptied first, so the entry read from the cut file differs from it and
    // apply turns on.
    store.apply();
    EXPECT_EQ(store.take_list_file(cut, ListReadMode::Load, {}), ListTake::Ended);
    EXPECT_EQ(store.editing().entries(), tree.expand({"%R/a.mp3"}));
    EXPECT_TRUE(store.buttons().apply);

    const QString saved = tree.path("saved.m3u");
    // save_list writes the editing list, so the one entry kept from the stopped read is what the
    // saved file holds.
    ASSERT_TRUE(store.save_list(saved));
    EXPECT_EQ(qub::read_playlist_file(saved, ListReadMode::Load, {}).entries,
              tree.expand({"%R/a.mp3"}));
}

// Adding 100000 rows is announced as one insertion. Removing five rows that form three runs
// (10-12, 500 and 90000) is announced as three removals. Removing every even row, about 50000
// runs, resets the model once instead, and the remaining rows must still hold the right entries.
TEST_F(Store, HundredThousandRowsInBatches) {
    int inserted = 0;
    int removed = 0;
    int resets = 0;
    auto& model = store.editing();
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    const QStringList all = rows(100000);
    store.add(all);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(model.rowCount(), 100000);
    EXPECT_EQ(model.data(model.index(99999)).toString(), QStringLiteral("/m/r99999"));

    // A few runs are announced one by one; many runs at once reset the model.
    store.remove({10, 11, 12, 500, 90000}, 11);
    EXPECT_EQ(removed, 3);
    // Rows 10-12 held r10 to r12, so r13 moves up to row 10.
    EXPECT_EQ(model.entry(10), QStringLiteral("/m/r13"));
    QList<int> every_other;
    for (int row = 0; row < model.count(); row += 2)
        every_other.append(row);
    store.remove(every_other, 0);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.count(), 49997);
    EXPECT_EQ(model.entry(0), QStringLiteral("/m/r1"));
    EXPECT_EQ(model.entry(4), QStringLiteral("/m/r9"));
    EXPECT_EQ(model.entry(5), QStringLiteral("/m/r14")); // r13 stood at an even row
}

// With the filter on, a single dropped file is taken whatever its extension, but several paths are
// filtered by extension. A dropped folder gives its own files in name order, without the files in
// its subfolders. A missing path ends the taking: notes.txt after gone.mp3 is not taken even with
// the filter off.
TEST(DroppedEntries, OneItemIsTakenWhateverItsNameSeveralAreFiltered) {
    qub::test::FileTree tree;
    tree.touch({"song.ogg", "notes.txt", "f/b.mp3", "f/a.wav", "f/c.txt", "f/sub/d.mp3"});
    const QString song = tree.path("song.ogg");
    const QString notes = tree.path("notes.txt");
    const QString folder = tree.path("f");

    EXPECT_EQ(qub::dropped_entries({notes}, true), QStringList{notes});
    EXPECT_EQ(qub::dropped_entries({song, notes}, true), QStringList{song});
    EXPECT_EQ(qub::dropped_entries({song, notes}, false), (QStringList{song, notes}));
    EXPECT_EQ(qub::dropped_entries({folder}, true), tree.expand({"%R/f/a.wav", "%R/f/b.mp3"}));
    EXPECT_EQ(qub::dropped_entries({notes, folder}, false),
              tree.expand({"%R/notes.txt", "%R/f/a.wav", "%R/f/b.mp3", "%R/f/c.txt"}));
    EXPECT_EQ(qub::dropped_entries({song, tree.path("gone.mp3"), notes}, false), QStringList{song});
}

} // namespace
