/*
 * Drives the playlist window through real Qt widgets, with every file, folder, save and message
 * dialog answered by ScriptedDialogs and every call out to the rest of the player recorded by
 * RecordingPort. Each test in PlaylistWindowTest builds a PlayerState, a PlaylistStore on its
 * playback part and the window over both. It then clicks buttons and rows, drops URLs or sends
 * events, and compares rows, selection, button states, dialog requests and posted words. The
 * StandardPlaylistDialogs tests instead run the real dialogs from qub::standard_playlist_dialogs.
 * A callback given to when_shown presses their buttons, and the QSettings user paths point into a
 * temporary folder.
 */
#include "common/text_codec.h"
#include "playlist/folder_browser.h"
#include "playlist/media_files.h"
#include "playlist/playlist_window.h"
#include "tests/playlist/fixture.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace {

using qub::test::FileTree;
using qub::test::when_shown;

// The filter expected for both the load and the append list dialogs, compared verbatim with what
// ScriptedDialogs records.
const QString kListFilter =
    QStringLiteral("標準リスト(*.m3u)／WMPリスト(*.asx/*.wpl)|*.m3u;*.asx;*.wpl");

// Answers the window's dialogs from scripted replies and records what was asked.
class ScriptedDialogs final : public qub::PlaylistDialogs {
public:
    // One recorded dialog request; the defaulted equality lets whole lists of requests be compared
    // with EXPECT_EQ.
    struct Asked {
        QString kind; // "files", "files+" (several), "folder", "save", "question", "warning"
        QString title;
        QString detail; // the filter, the prompt or the message text
        bool operator==(const Asked&) const = default;
    };
    // Every request in call order, cancelled ones included; tests clear it when only the next
    // action's requests matter.
    QList<Asked> asked;
    // Queued replies, each consumed from the front by one call; an empty queue answers as a
    // cancel, with an empty list, an empty string or No.
    QList<QStringList> files;
    QStringList folders;
    QStringList save_paths;
    QList<bool> answers;

    QStringList choose_files(QWidget* owner, const QString& title, const QString& filter,
                             bool several) override {
        record(owner, several ? "files+" : "files", title, filter);
        return files.isEmpty() ? QStringList() : files.takeFirst();
    }
    QString choose_folder(QWidget* owner, const QString& prompt) override {
        record(owner, "folder", {}, prompt);
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    QString choose_save_path(QWidget* owner, const QString& title, const QString& filter) override {
        record(owner, "save", title, filter);
        return save_paths.isEmpty() ? QString() : save_paths.takeFirst();
    }
    bool ask_yes_no(QWidget* owner, const QString& title, const QString& text) override {
        record(owner, "question", title, text);
        // The && short-circuits, so takeFirst runs only when a reply is queued; with none queued
        // the question is answered No.
        return !answers.isEmpty() && answers.takeFirst();
    }
    void warn(QWidget* owner, const QString& title, const QString& text) override {
        record(owner, "warning", title, text);
    }

private:
    void record(QWidget* owner, const char* kind, const QString& title, const QString& detail) {
        // Every request must come with the window itself as owner, matched by object name; a null
        // owner compares an empty string and fails.
        EXPECT_EQ(owner ? owner->objectName() : QString(), QStringLiteral("PlaylistWindow"));
        asked.append({QString::fromLatin1(kind), title, detail});
    }
};

// The enabled state of "削除", "適用", "全削除" and "リスト保存".
struct Enabled {
    // The field order matches the brace-initialised Enabled{...} values in the tests: 削除, 適用, 全削除,
    // リスト保存.
    bool remove, apply, clear_all, save;
    bool operator==(const Enabled&) const = default;
};
// Lets gtest print both sides of a failed Enabled comparison, labelled with the button captions.
std::ostream& operator<<(std::ostream& out, const Enabled& e) {
    return out << "削除 " << e.remove << ", 適用 " << e.apply << ", 全削除 " << e.clear_all
               << ", リスト保存 " << e.save;
}

// Builds count distinct paths from prefix plus index, e.g. paths(3) gives /m/r0.mp3, /m/r1.mp3,
// /m/r2.mp3.
QStringList paths(int count, const QString& prefix = QStringLiteral("/m/r")) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(prefix + QString::number(i) + QStringLiteral(".mp3"));
    return out;
}

// What a saved list holds: each entry followed by CR LF, in CP932.
QByteArray m3u_bytes(const QStringList& entries) {
    QString text;
    for (const QString& entry : entries)
        text += entry + QStringLiteral("\r\n");
    return qub::encode_cp932(text);
}

// The rest of the player as the playlist window sees it: what the window asked is recorded.
struct RecordingPort final : qub::PlaylistWindowPort {
    // Every word the window posts, in order: "6" after 適用 and "ms" plus an applied index after a
    // double click, as the tests expect.
    QStringList posted;
    // Each call appends its value, so tests check the whole sequence: false when the window is
    // shown, true when it is closed by the user.
    QList<bool> playlist_item;
    QList<bool> main_enabled;
    int main_shown = 0;
    // The extension filter for folder scans starts on; AddFilesAndFolders turns it off to see
    // non-media files taken.
    bool filter_on = true;
    // Pixel sizes are cells divided by this, e.g. place(1500, 3000, 9000) puts the window at 100,
    // 200.
    double twips = 15.0;

    void post(const QString& word) override { posted.append(word); }
    void set_playlist_item_enabled(bool on) override { playlist_item.append(on); }
    void set_main_enabled(bool on) override { main_enabled.append(on); }
    void show_main() override { ++main_shown; }
    bool extension_filter_on() const override { return filter_on; }
    double twips_per_pixel(const QWidget&) const override { return twips; }
};

class PlaylistWindowTest : public ::testing::Test {
protected:
    qub::PlayerState state;
    RecordingPort host;
    // Aliases of the port's fields, so tests read and set them by shorter names.
    QStringList& posted = host.posted;
    QList<bool>& playlist_item = host.playlist_item;
    QList<bool>& main_enabled = host.main_enabled;
    int& main_shown = host.main_shown;
    bool& filter_on = host.filter_on;
    double& twips_per_pixel = host.twips;
    // Kept as a raw pointer after form takes ownership through unique_ptr; it is declared before
    // form so it exists when form is built, and it lives as long as form does.
    ScriptedDialogs* dialogs = new ScriptedDialogs;
    // state, host and store are declared before form because form is built on references to all
    // three.
    qub::PlaylistStore store{state.playback};
    qub::PlaylistWindow form{store, state.playback, host,
                             std::unique_ptr<qub::PlaylistDialogs>(dialogs)};

    // Finds a button by object name; a missing one is reported with that name.
    QPushButton* button(const char* name) {
        auto* found = form.findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QListView* list() { return form.findChild<QListView*>(QStringLiteral("list")); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // The row must be scrolled into view, since the click goes to its centre on the viewport; the
    // ASSERT ends only this helper, not the test.
    void click_row(int row, Qt::KeyboardModifiers keys = {},
                   Qt::MouseButton mouse = Qt::LeftButton) {
        const QRect rect = list()->visualRect(form.store().editing().index(row));
        ASSERT_TRUE(list()->viewport()->rect().contains(rect.center())) << "row " << row;
        QTest::mouseClick(list()->viewport(), mouse, keys, rect.center());
    }
    // No visibility check here; the tests double-click rows that are already on screen.
    void double_click_row(int row, Qt::MouseButton mouse = Qt::LeftButton) {
        const QRect rect = list()->visualRect(form.store().editing().index(row));
        QTest::mouseDClick(list()->viewport(), mouse, {}, rect.center());
    }
    QStringList rows() const { return form.store().editing().entries(); }
    // Sorted so the comparison does not depend on the order in which the selection model reports
    // indexes.
    QList<int> selected_rows() {
        QList<int> out;
        for (const QModelIndex& index : list()->selectionModel()->selectedIndexes())
            out.append(index.row());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Reads the four buttons in the order of the Enabled fields.
    Enabled enabled() {
        return {button("remove")->isEnabled(), button("apply")->isEnabled(),
                button("clear_all")->isEnabled(), button("save_list")->isEnabled()};
    }
    // Both lists hold the entries, as after an apply; the window is shown.
    void start_with(const QStringList& entries) {
        form.store().set_lists(entries);
        // 削除 and 適用 are left off; they wait for a row press or an edit.
        form.store().set_buttons({.clear_all = true, .save = true});
        form.show_playlist(false);
    }
};

TEST_F(PlaylistWindowTest, WindowHasEveryButtonAtItsPlaceAndKeepsItsMinimumSize) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("プレイリスト"));
    EXPECT_FALSE(form.isVisible());
    // The window starts hidden at its designed place.
    EXPECT_EQ(form.pos(), QPoint(4, 23));
    // The designed outer size is below the minimum, so the window starts at the minimum.
    EXPECT_EQ(form.size(), QSize(473, 288));

    struct Place {
        const char* name;
        const char* caption;
        QRect at_minimum; // with the list 212 pixels high
        bool enabled;
    };
    const Place places[] = {
        {"add", "追加", {8, 216, 65, 33}, true},
        {"add_folder", "フォルダを追加", {88, 216, 97, 33}, true},
        {"remove", "削除", {200, 216, 65, 33}, false},
        {"load_list", "リスト読み込み", {280, 216, 89, 33}, true},
        {"apply", "適用", {384, 216, 81, 33}, false},
        {"append_list", "リスト追加", {8, 256, 177, 25}, true},
        {"clear_all", "全削除", {200, 256, 65, 25}, false},
        {"save_list", "リスト保存", {280, 256, 89, 25}, false},
        {"close", "閉じる", {384, 256, 81, 25}, true},
    };
    form.show();
    for (const Place& p : places) {
        EXPECT_EQ(button(p.name)->text(), QString::fromUtf8(p.caption)) << p.name;
        EXPECT_EQ(button(p.name)->geometry(), p.at_minimum) << p.name;
        EXPECT_EQ(button(p.name)->isEnabled(), p.enabled) << p.name;
    }
    // The list spans the full width and the height less 76 pixels for the two button rows: 288 −
    // 76 = 212.
    EXPECT_EQ(list()->geometry(), QRect(0, 0, 473, 212));
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::ExtendedSelection);

    form.resize(700, 500);
    // At 700×500 the list grows to 500 − 76 = 424 while the buttons keep their x and size and move
    // down with it: the first row at 424 + 4 = 428 and the second at 424 + 44 = 468, matching 216
    // and 256 at the minimum.
    EXPECT_EQ(list()->geometry(), QRect(0, 0, 700, 424));
    EXPECT_EQ(button("add_folder")->geometry(), QRect(88, 428, 97, 33));
    EXPECT_EQ(button("close")->geometry(), QRect(384, 468, 81, 25));

    form.resize(300, 400); // too narrow: the width springs back
    EXPECT_EQ(form.size(), QSize(473, 400));
    form.resize(600, 100); // too low
    // The height springs back to 288, so the list is 212 high again.
    EXPECT_EQ(form.size(), QSize(600, 288));
    EXPECT_EQ(list()->height(), 212);
}

TEST_F(PlaylistWindowTest, DeleteWalksTheSelectionOnTheRealList) {
    start_with(paths(8));
    // A plain click then a shift-click select rows 2 to 4 with the focus on row 4.
    click_row(2);
    click_row(4, Qt::ShiftModifier);
    EXPECT_EQ(selected_rows(), (QList<int>{2, 3, 4}));
    EXPECT_EQ(list()->currentIndex().row(), 4);
    EXPECT_TRUE(button("remove")->isEnabled()); // the left press with a selection

    click("remove");
    const QStringList all = paths(8);
    EXPECT_EQ(rows(), (QStringList{all[0], all[1], all[5], all[6], all[7]}));
    EXPECT_EQ(selected_rows(), QList<int>{2}); // the former row 5
    EXPECT_EQ(list()->currentIndex().row(), 2);
    EXPECT_EQ(enabled(), (Enabled{true, true, true, true}));

    // Nothing selected: the focused row goes, and the row after it is selected.
    click_row(2, Qt::ControlModifier); // deselects row 2; the focus stays on it
    ASSERT_TRUE(selected_rows().isEmpty());
    click("remove");
    EXPECT_EQ(rows(), (QStringList{all[0], all[1], all[6], all[7]}));
    EXPECT_EQ(selected_rows(), QList<int>{2});

    // Deleting the last remaining row.
    start_with({all[0]});
    click_row(0);
    click("remove");
    EXPECT_TRUE(rows().isEmpty());
    // -1 is the last index of an empty editing list.
    EXPECT_EQ(form.store().editing_last_index(), -1);
    // Only 適用 stays on: the edit still differs from the applied list, while the other three need
    // rows.
    EXPECT_EQ(enabled(), (Enabled{false, true, false, false}));
    click("remove"); // disabled, and without rows nothing would happen anyway
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(PlaylistWindowTest, ButtonsFollowTheTableAfterEachOperation) {
    FileTree tree;
    tree.touch({"f/a.mp3", "x.mp3"});
    const QString none = tree.write("none.m3u", "missing.mp3\r\n");
    const QString good = tree.write("good.m3u", "x.mp3\r\n");
    form.show_playlist(false);

    struct Step {
        const char* what;
        std::function<void()> act;
        Enabled after;
    };
    // The steps run in order and each starts from the state the previous one left behind.
    const Step steps[] = {
        {"start", [] {}, {false, false, false, false}},
        {"追加",
         [&] {
             // b.txt is taken too, since 追加 makes no extension test; the list gets its first rows,
             // so 適用, 全削除 and リスト保存 turn on.
             dialogs->files = {{QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.txt")}};
             click("add");
         },
         {false, true, true, true}},
        {"left press on a row", [&] { click_row(0); }, {true, true, true, true}},
        {"適用", [&] { click("apply"); }, {false, false, true, true}},
        {"right press with a selection",
         [&] { click_row(0, {}, Qt::RightButton); },
         {false, false, true, true}},
        {"削除, rows left",
         [&] {
             click_row(1);
             click("remove");
         },
         {true, true, true, true}},
        {"全削除", [&] { click("clear_all"); }, {false, true, false, false}},
        {"閉じる with applied entries", [&] { click("close"); }, {false, false, true, true}},
        {"フォルダを追加 of a folder without media",
         [&] {
             form.show_playlist(false);
             dialogs->folders = {tree.make_folder("empty")};
             click("add_folder");
         },
         {false, true, true, true}},
        {"リスト読み込み taking nothing",
         [&] {
             // Yes to discarding, then a list naming only a missing file: the rows empty, and only
             // リスト保存 stays on.
             dialogs->answers = {true};
             dialogs->files = {{none}};
             click("load_list");
         },
         {false, false, false, true}},
        {"リスト追加 taking nothing into the empty list",
         [&] {
             dialogs->files = {{none}};
             click("append_list");
         },
         {false, false, false, true}},
        {"リスト追加 taking entries",
         [&] {
             dialogs->files = {{good}};
             click("append_list");
         },
         {false, true, true, true}},
        {"リスト追加 taking nothing into a list with entries",
         [&] {
             dialogs->files = {{none}};
             click("append_list");
         },
         {false, true, true, true}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(enabled(), step.after) << step.what;
        // After every step the store's last index must track the row count, -1 when empty.
        EXPECT_EQ(form.store().editing_last_index(), int(rows().size()) - 1) << step.what;
    }
    // Only the 適用 step posts, so the whole table yields one "6" and one show_main.
    EXPECT_EQ(posted, QStringList{QStringLiteral("6")});
    EXPECT_EQ(main_shown, 1);
}

TEST_F(PlaylistWindowTest, ApplyCopiesTheEditingListAndPostsSix) {
    start_with(paths(3));
    // One added path makes four rows, so after 適用 the applied list holds four and the last index
    // is 3.
    dialogs->files = {{QStringLiteral("/new.ogg")}};
    click("add");
    click("apply");
    EXPECT_EQ(form.store().applied(), paths(3) << QStringLiteral("/new.ogg"));
    EXPECT_EQ(state.playback.playlist_last_index, 3);
    EXPECT_EQ(posted, QStringList{QStringLiteral("6")});
    EXPECT_EQ(main_shown, 1);

    click("clear_all");
    click("apply"); // an empty list is applied too
    EXPECT_TRUE(form.store().applied().isEmpty());
    EXPECT_EQ(state.playback.playlist_last_index, -1);
    // The second apply posts a second word.
    EXPECT_EQ(posted.size(), 2);
}

TEST_F(PlaylistWindowTest, DoubleClickPostsTheAppliedIndex) {
    const QStringList applied = paths(10);
    start_with(applied);

    // Equal lengths: the row's own index, whatever the entries hold.
    form.store().clear_all();
    form.store().add(paths(10, QStringLiteral("/other/")));
    double_click_row(3);
    EXPECT_EQ(posted, QStringList{QStringLiteral("ms3")});

    // Unequal lengths: the applied index of the same path.
    form.store().clear_all();
    form.store().add(applied);
    click_row(2);
    // Row 2 goes, so the rows shift: row 5 now holds the entry that is at index 6 in the applied
    // list.
    click("remove"); // 9 rows now; row 5 holds applied entry 6
    posted.clear();
    double_click_row(5);
    EXPECT_EQ(posted, QStringList{QStringLiteral("ms6")});
    // Rows before the removed one keep their index, so row 0 still maps to 0.
    double_click_row(0);
    EXPECT_EQ(posted.last(), QStringLiteral("ms0"));

    // A row added after the last apply is not in the applied list.
    form.store().add({QStringLiteral("/added.mp3"), QStringLiteral("/added2.mp3")});
    posted.clear();
    double_click_row(9);
    EXPECT_TRUE(posted.isEmpty());

    // Only after a left press.
    double_click_row(1, Qt::RightButton);
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(PlaylistWindowTest, ClosingRestoresTheAppliedList) {
    const QStringList applied = paths(3);
    start_with(applied);
    // Showing the window disabled the player's playlist item once.
    EXPECT_EQ(playlist_item, QList<bool>{false});
    click("clear_all");
    dialogs->files = {{QStringLiteral("/x.mp3")}};
    click("add");
    // 閉じる throws away the edits: the applied three entries return, the window hides and the item
    // and main window are enabled again.
    click("close");
    EXPECT_EQ(rows(), applied);
    EXPECT_EQ(form.store().editing_last_index(), 2);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(playlist_item, (QList<bool>{false, true}));
    EXPECT_EQ(main_enabled, QList<bool>{true});
    EXPECT_EQ(enabled(), (Enabled{false, false, true, true}));

    // The close box does the same and only hides the window.
    form.show_playlist(false);
    click("clear_all");
    // A spontaneous close event stands for the close box; the window ignores it and hides itself
    // instead.
    QCloseEvent close_box; // as the window manager sends it
    QSpontaneKeyEvent::setSpontaneous(&close_box);
    qApp->notify(&form, &close_box);
    EXPECT_FALSE(close_box.isAccepted());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(rows(), applied);
    EXPECT_EQ(playlist_item, (QList<bool>{false, true, false, true}));
    form.show_playlist(false);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(rows(), applied);

    // The program's own close (at shutdown) just hides it.
    click("clear_all");
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(rows().isEmpty());
    // The program's close adds nothing: the five entries come from three shows and two user
    // closes.
    EXPECT_EQ(playlist_item.size(), 5);

    // With nothing applied the list ends empty and the list buttons off.
    form.store().set_lists({});
    form.show_playlist(false);
    dialogs->files = {{QStringLiteral("/y.mp3")}};
    click("add");
    click("close");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(form.store().editing_last_index(), -1);
    EXPECT_EQ(enabled(), (Enabled{false, false, false, false}));
}

TEST_F(PlaylistWindowTest, LoadAppendAndSaveThroughTheDialogs) {
    FileTree tree;
    tree.touch({"a.mp3", "b.mp3", "c.mp3"});
    // The header line and the missing file are dropped, so only a.mp3 and b.mp3 are loaded,
    // resolved against the list's folder.
    const QString list = tree.write("list.m3u", "#EXTM3U\r\na.mp3\r\nmissing.mp3\r\nb.mp3\r\n");
    const QString none = tree.write("none.m3u", "missing.mp3\r\n");
    // A relative WPL entry in append mode is looked up in the list's own folder.
    const QString wpl =
        tree.write("more.wpl", "<?wpl version=\"1.0\"?>\r\n<media src=\"c.mp3\"/>\r\n");
    const QStringList ab = tree.expand({"%R/a.mp3", "%R/b.mp3"});
    form.show_playlist(false);

    dialogs->files = {{list}};
    click("load_list"); // an empty list is replaced without a question
    EXPECT_EQ(rows(), ab);
    EXPECT_EQ(dialogs->asked, (QList<ScriptedDialogs::Asked>{
                                  {"files", QStringLiteral("リストを開く"), kListFilter}}));
    EXPECT_EQ(enabled(), (Enabled{false, true, true, true}));

    dialogs->asked.clear();
    dialogs->answers = {false};
    dialogs->files = {{none}};
    click("load_list"); // "No" keeps the list and shows no dialog
    EXPECT_EQ(rows(), ab);
    const ScriptedDialogs::Asked discard{
        "question", QStringLiteral("破棄"),
        QStringLiteral("現在編集中のリストは破棄されます。\r\nよろしいですか？")};
    EXPECT_EQ(dialogs->asked, QList<ScriptedDialogs::Asked>{discard});

    dialogs->asked.clear();
    dialogs->files = {{wpl}};
    click("append_list");
    // c.mp3 is found next to more.wpl and appended after the existing rows.
    EXPECT_EQ(rows(), QStringList(ab) << tree.path("c.mp3"));
    EXPECT_EQ(dialogs->asked, (QList<ScriptedDialogs::Asked>{
                                  {"files", QStringLiteral("リストを追加"), kListFilter}}));

    dialogs->asked.clear();
    dialogs->files = {{none}};
    click("append_list"); // nothing taken: the list stays, with a warning
    EXPECT_EQ(rows().size(), 3);
    const ScriptedDialogs::Asked no_entries{
        "warning", QStringLiteral("エラー"),
        QStringLiteral("有効なファイルが記録されていませんでした。")};
    EXPECT_EQ(dialogs->asked.last(), no_entries);
    EXPECT_EQ(enabled(), (Enabled{false, true, true, true}));

    dialogs->asked.clear();
    dialogs->answers = {true};
    click("load_list"); // "Yes", then the dialog is cancelled: nothing changes
    EXPECT_EQ(rows().size(), 3);
    // Two requests: the discard question, then the file dialog that returned nothing.
    EXPECT_EQ(dialogs->asked.size(), 2);

    // Saving writes the editing list, not the applied one, and asks before replacing a file.
    const QString saved = tree.path("saved.m3u");
    // Computed from the editing rows before saving, so the file can be compared after the window
    // writes it.
    const QByteArray expected = m3u_bytes(rows());
    dialogs->asked.clear();
    dialogs->save_paths = {saved};
    click("save_list");
    EXPECT_EQ(dialogs->asked,
              (QList<ScriptedDialogs::Asked>{{"save", QStringLiteral("リストを保存"),
                                              QStringLiteral("標準リスト(M3U)|*.m3u")}}));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    file.close();
    // Saving touches only the file; nothing was ever applied.
    EXPECT_TRUE(form.store().applied().isEmpty());
    EXPECT_EQ(enabled(), (Enabled{false, true, true, true})); // saving changes no button

    click_row(0);
    // Removing a row makes the next save differ, so the No answer below can be seen to leave the
    // old bytes.
    click("remove");
    const ScriptedDialogs::Asked overwrite{
        "question", QStringLiteral("確認"),
        QStringLiteral("すでにファイルが存在します。上書きしますか？")};
    dialogs->asked.clear();
    dialogs->save_paths = {saved};
    dialogs->answers = {false};
    click("save_list");
    EXPECT_EQ(dialogs->asked.last(), overwrite);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    file.close();

    dialogs->save_paths = {saved};
    dialogs->answers = {true};
    click("save_list");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), m3u_bytes(rows()));
    file.close();

    dialogs->asked.clear();
    // The folder does not exist, so writing fails and the window warns instead of asking.
    dialogs->save_paths = {tree.path("no/such/folder/x.m3u")};
    click("save_list");
    EXPECT_EQ(dialogs->asked.last(),
              (ScriptedDialogs::Asked{"warning", QStringLiteral("書き込みエラー"),
                                      QStringLiteral("リストが書き込めません。")}));

    // Loading a list that names no existing file empties the list and warns.
    dialogs->answers = {true};
    dialogs->files = {{none}};
    click("load_list");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(dialogs->asked.last(), no_entries);
    // After the failed load, 削除 is on and 適用 and 全削除 off, with リスト保存 still on.
    EXPECT_EQ(enabled(), (Enabled{true, false, false, true}));
}

TEST_F(PlaylistWindowTest, AddFilesAndFolders) {
    FileTree tree;
    // The folder holds an upper-case media extension, a text file, a hidden file and a subfolder.
    tree.touch({"d/b.MP3", "d/a.wav", "d/c.txt", "d/.hidden.mp3", "d/sub/e.mp3"});
    form.show_playlist(false);

    // Files are taken as the dialog returns them, without an existence or extension test.
    dialogs->files = {{QStringLiteral("/a.mp3"), QStringLiteral("/not/there.txt")}};
    click("add");
    EXPECT_EQ(rows(), (QStringList{"/a.mp3", "/not/there.txt"}));
    EXPECT_EQ(dialogs->asked.last(),
              (ScriptedDialogs::Asked{"files+", QStringLiteral("メディアファイルを追加"),
                                      QString(u"メディアファイル|" + qub::kMediaPatterns)}));
    click("add"); // cancelled
    EXPECT_EQ(rows().size(), 2);

    dialogs->folders = {tree.path("d")};
    click("add_folder");
    // The scan takes only a.wav and b.MP3: c.txt fails the filter, while the hidden file and the
    // subfolder's file are not taken.
    EXPECT_EQ(rows().mid(2), tree.expand({"%R/d/a.wav", "%R/d/b.MP3"}));
    EXPECT_EQ(dialogs->asked.last(),
              (ScriptedDialogs::Asked{
                  "folder", {}, QStringLiteral("追加したいフォルダを選択してください。")}));
    // The main window is disabled while the folder is chosen and enabled again afterwards.
    EXPECT_EQ(main_enabled, (QList<bool>{false, true}));

    filter_on = false;
    // A trailing slash on the chosen folder gives the same scan.
    dialogs->folders = {tree.path("d") + QStringLiteral("/")};
    click("add_folder");
    // With the filter off c.txt is taken too, but still not the hidden file.
    EXPECT_EQ(rows().mid(4), tree.expand({"%R/d/a.wav", "%R/d/b.MP3", "%R/d/c.txt"}));

    click("add_folder"); // cancelled
    EXPECT_EQ(rows().size(), 7);
    // Each folder pick, the cancelled one included, toggles the main window off and on.
    EXPECT_EQ(main_enabled, (QList<bool>{false, true, false, true, false, true}));
}

TEST_F(PlaylistWindowTest, DropsOnTheListAndTheWindow) {
    FileTree tree;
    tree.touch({"song.txt", "a.mp3", "b.ogg", "d/x.wav", "d/y.txt"});
    form.show_playlist(false);
    // The drag-enter must be accepted for the target to take the drop that follows.
    const auto drop = [](QWidget* target, const QStringList& items) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& item : items)
            urls.append(QUrl::fromLocalFile(item));
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted()) << target->objectName().toStdString();
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
    };

    drop(list()->viewport(), {tree.path("song.txt")}); // one file: any extension
    EXPECT_EQ(rows(), tree.expand({"%R/song.txt"}));
    EXPECT_EQ(enabled(), (Enabled{false, true, true, true}));

    // Several: files need a media extension, folders are scanned.
    drop(&form, tree.expand({"%R/song.txt", "%R/a.mp3", "%R/d", "%R/b.ogg"}));
    EXPECT_EQ(rows(), tree.expand({"%R/song.txt", "%R/a.mp3", "%R/d/x.wav", "%R/b.ogg"}));

    // An item that is neither a file nor a folder ends the drop there.
    drop(list()->viewport(), tree.expand({"%R/a.mp3", "%R/gone.mp3", "%R/b.ogg"}));
    EXPECT_EQ(rows().size(), 5);
    // a.mp3 was taken before gone.mp3 stopped the drop, so b.ogg is not added.
    EXPECT_EQ(rows().last(), tree.path("a.mp3"));
}

TEST_F(PlaylistWindowTest, ShowingSelectsTheCurrentRow) {
    start_with(paths(500));
    form.hide();
    state.playback.current_index = 450;
    // Passing true keeps the window on top; the current playback index, 450, is selected and
    // scrolled into view.
    form.show_playlist(true);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(selected_rows(), QList<int>{450});
    EXPECT_EQ(list()->currentIndex().row(), 450);
    const QRect row = list()->visualRect(form.store().editing().index(450));
    EXPECT_TRUE(list()->viewport()->rect().intersects(row));

    // The editing entry there differs from the applied one: the selection is left alone.
    form.hide();
    // With row 0 gone, editing row 450 holds what the applied list has at 451, so showing leaves
    // the click on row 3 alone.
    form.store().remove({0}, 0);
    list()->scrollToTop();
    click_row(3);
    form.show_playlist(false);
    // Passing false clears the stay-on-top flag.
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(selected_rows(), QList<int>{3});
    // Each of the three shows disabled the playlist item; nothing closed the window.
    EXPECT_EQ(playlist_item, (QList<bool>{false, false, false}));
}

TEST_F(PlaylistWindowTest, PositionCellsHoldTheNormalPlaceWhileMaximised) {
    form.place(1500, 3000, 9000);
    // At 15 twips per pixel: 1500 → 100 and 3000 → 200, and 9000 → 600 pixels, 8 more than the
    // window width of 592.
    EXPECT_EQ(form.geometry(), QRect(100, 200, 592, 288));
    EXPECT_EQ(form.saved_place(), (qub::PlaylistWindowPlace{1500, 3000, 9000}));

    form.show();
    form.showMaximized();
    // While maximised the saved place stays the last normal one rather than the live geometry.
    EXPECT_EQ(form.saved_place(), (qub::PlaylistWindowPlace{1500, 3000, 9000}));
    QApplication::processEvents();
    ASSERT_NE(form.geometry(), QRect(100, 200, 592, 288));
    form.showMinimized(); // from maximised: still the normal place
    EXPECT_EQ(form.saved_place(), (qub::PlaylistWindowPlace{1500, 3000, 9000}));

    // Back in the normal state the live place counts again.
    form.showNormal();
    form.place(3000, 1500, 9000);
    EXPECT_EQ(form.saved_place(), (qub::PlaylistWindowPlace{3000, 1500, 9000}));

    // A narrow saved width springs back to the minimum; other screens convert by their own
    // twips per pixel.
    twips_per_pixel = 12.0;
    form.place(1200, 2400, 1200);
    EXPECT_EQ(form.geometry().topLeft(), QPoint(100, 200));
    EXPECT_EQ(form.width(), 473);
    // At 12 twips per pixel, 1200 → 100 pixels is below the minimum, so the width becomes 473, and
    // the saved width is (473 + 8) × 12 = 5772.
    EXPECT_EQ(form.saved_place(), (qub::PlaylistWindowPlace{1200, 2400, 5772}));
}

// The file dialog keeps its history in the user's settings: keep them in a scratch folder.
class StandardPlaylistDialogs : public ::testing::Test {
protected:
    // Points the native and INI user-scope settings paths into a temporary folder for the whole
    // suite; it is deleted when the suite ends.
    static void SetUpTestSuite() {
        settings_ = new QTemporaryDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_->path());
    }
    static void TearDownTestSuite() { delete settings_; }
    static inline QTemporaryDir* settings_ = nullptr;
};

TEST_F(StandardPlaylistDialogs, FileDialogsAndFolderBrowser) {
    FileTree tree;
    tree.touch({"a.mp3", "B.MP3"});
    const QString folder = tree.make_folder("sub");
    QWidget owner;
    const auto dialogs = qub::standard_playlist_dialogs();

    when_shown<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("追加したいフォルダを選択してください。"));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        dialog->setDirectory(folder);
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept
    });
    EXPECT_EQ(qub::choose_folder(&owner, QStringLiteral("追加したいフォルダを選択してください。")),
              folder);
    // A rejected folder dialog yields an empty string.
    when_shown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(dialogs->choose_folder(&owner, QStringLiteral("?")), QString());

    const QString media = QString(u"メディアファイル|" + qub::kMediaPatterns);
    when_shown<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("メディアファイルを追加"));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog->nameFilters(), QStringList{qub::dialog_filter(media)});
        EXPECT_TRUE(dialog->testOption(QFileDialog::HideNameFilterDetails));
        dialog->setDirectory(tree.root());
        // Typing both quoted names selects two files at once.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("\"a.mp3\" \"B.MP3\""));
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept
    });
    QStringList chosen =
        dialogs->choose_files(&owner, QStringLiteral("メディアファイルを追加"), media, true);
    // Sorted because the order of the returned files is not checked.
    chosen.sort();
    EXPECT_EQ(chosen, tree.expand({"%R/B.MP3", "%R/a.mp3"}));

    // The save dialog leaves the question about an existing file to the window, and a name
    // typed without an ending gets the list's.
    for (const auto& [typed, saved] :
         {std::pair{"a.mp3", "a.mp3"}, {"新しいリスト", "新しいリスト.m3u"}}) {
        when_shown<QFileDialog>([&](QFileDialog* dialog) {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            // The window asks its own overwrite question, so the dialog must not ask again.
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            dialog->setDirectory(tree.root());
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QString::fromUtf8(typed));
            static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept
        });
        EXPECT_EQ(dialogs->choose_save_path(&owner, QStringLiteral("リストを保存"),
                                            QStringLiteral("標準リスト(M3U)|*.m3u")),
                  tree.path(QString::fromUtf8(saved)));
    }
}

TEST_F(StandardPlaylistDialogs, QuestionAndWarningBoxes) {
    QWidget owner;
    const auto dialogs = qub::standard_playlist_dialogs();
    const QString text = QStringLiteral("現在編集中のリストは破棄されます。\r\nよろしいですか？");
    // Pressing No, then Yes, must give false, then true.
    for (const QMessageBox::StandardButton press : {QMessageBox::No, QMessageBox::Yes}) {
        when_shown<QMessageBox>([press](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("破棄"));
            // The prompt's CR LF is shown as a single LF.
            EXPECT_EQ(box->text(),
                      QStringLiteral("現在編集中のリストは破棄されます。\nよろしいですか？"));
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            box->button(press)->click();
        });
        EXPECT_EQ(dialogs->ask_yes_no(&owner, QStringLiteral("破棄"), text),
                  press == QMessageBox::Yes);
    }
    // Proves the warning box was shown and its callback ran.
    bool shown = false;
    when_shown<QMessageBox>([&shown](QMessageBox* box) {
        shown = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("エラー"));
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });
    dialogs->warn(&owner, QStringLiteral("エラー"),
                  QStringLiteral("有効なファイルが記録されていませんでした。"));
    EXPECT_TRUE(shown);
}

} // namespace
