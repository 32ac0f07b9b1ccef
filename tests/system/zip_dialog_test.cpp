/*
 * Tests the ZIP dialog on real widgets. The fixture builds the dialog over a parent window, with a
 * message recorder and a fixed list of three places, and writes a two-entry archive into home/"my
 * downloads". Each test opens the dialog in one of two ways: for a dropped archive through
 * open_zip_dialog, which may take a closing callback, or from the menu through open_by_menu with a
 * recorded chooser. It then presses the dialog's named buttons or picks places, and checks
 * visibility, the busy mark, whether the parent window is enabled, the files extracted and the
 * messages recorded.
 */
#include "system/zip_dialog.h"
#include "tests/support/system_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace qub {
namespace {

// The ZIP tool on a real widget. Its places are a temporary home, the root and a volume that
// has gone away; archives live in home/"my downloads".
class ZipDialogTest : public ::testing::Test {
protected:
    // The dialog calls this lambda for its places. It reads home_, which is declared before form_
    // and so exists first. The "gone" folder is never created, which makes the third place
    // unreadable.
    ZipDialogTest()
        : form_(&main_window_, &messages_, [this] {
              return QList<Place>{{QStringLiteral("ホーム"), home_.path()},
                                  {QStringLiteral("/"), QStringLiteral("/")},
                                  {QStringLiteral("gone"), home_.filePath("gone")}};
          }) {
        // What the dialog's status line said while a message was up.
        messages_.note = [this] { return child<QLabel>("status")->text(); };
    }

    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        // The "other" sub-folder gives the folder tree a child to select in the extraction test.
        QDir(home_.path()).mkpath(QStringLiteral("my downloads/other"));
        write_archive(QStringLiteral("pics.zip"));
        // The parent window is shown so that the checks on its visible and enabled state mean
        // something.
        main_window_.show();
    }

    QString downloads() const { return home_.filePath(QStringLiteral("my downloads")); }
    QString archive(const QString& name) const { return downloads() + u'/' + name; }
    // Every archive written here holds a one-byte a.txt and sub/b.txt, which the extraction checks
    // look for.
    void write_archive(const QString& name) {
        test::write_zip(archive(name),
                        {{QStringLiteral("a.txt"), "a"}, {QStringLiteral("sub/b.txt"), "b"}});
    }

    // Widgets are found by object name, so these tests depend on the names "places",
    // "folder_tree", "status", "archive_name", "own_folder" and the button names.
    template <typename T> T* child(const char* name) {
        return form_.findChild<T*>(QString::fromLatin1(name));
    }
    void press(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    // The user picks a place from the drive list.
    void pick_place(int index) {
        auto* places = child<QComboBox>("places");
        places->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user interaction,
        // so the signal is emitted by hand to act as the user.
        Q_EMIT places->activated(index);
    }

    QTemporaryDir home_;
    QWidget main_window_;
    test::MessageRecorder messages_;
    // A shorthand for the recorder's list of shown messages, which is cleared between cases.
    std::vector<test::MessageRecorder::Shown>& shown_ = messages_.shown;
    // Declared last, so it is built after the members it uses and destroyed before them.
    ZipDialog form_;
};

// A dropped archive opens the dialog on top and sets the busy mark, yet leaves the parent enabled.
// The dialog starts at the archive's folder, under the home place at index 0. Cancelling hides it,
// clears the mark, runs the callback and extracts nothing.
TEST_F(ZipDialogTest, ADroppedArchiveOpensOnTopAtItsFolderAndMarksBusy) {
    bool closed = false;
    form_.open_zip_dialog(archive(QStringLiteral("pics.zip")), [&closed] { closed = true; });

    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(form_.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form_.windowTitle(), QStringLiteral("ZIPの解凍：解凍先のフォルダを指定"));
    EXPECT_TRUE(form_.busy_mark());
    EXPECT_TRUE(main_window_.isEnabled());
    EXPECT_EQ(form_.archive_path(), archive(QStringLiteral("pics.zip")));
    EXPECT_EQ(child<QLineEdit>("archive_name")->text(), QStringLiteral("pics.zip"));
    EXPECT_TRUE(child<QLineEdit>("archive_name")->isReadOnly());
    EXPECT_EQ(child<QComboBox>("places")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>("places")->currentText(), QStringLiteral("ホーム"));
    EXPECT_EQ(form_.folder(), downloads());
    auto* tree = child<QTreeWidget>("folder_tree");
    EXPECT_EQ(tree->topLevelItem(0)->text(0), home_.path());
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("my downloads"));

    press("cancel");
    EXPECT_FALSE(form_.isVisible());
    EXPECT_FALSE(form_.busy_mark());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(QFile::exists(downloads() + u"/a.txt"));
}

// Without the option, files land straight in downloads. With it, they go into a new folder named
// after the archive without ".zip". The third case first selects the tree's first child, expected
// to be "other".
TEST_F(ZipDialogTest, ExtractsIntoTheChosenFolderOrANewSubFolder) {
    const struct {
        bool sub_folder;
        bool pick_other; // choose "other" in the folder tree first
        const char16_t* where;
    } cases[] = {
        {false, false, u"/my downloads/"},
        {true, false, u"/my downloads/pics/"},
        {true, true, u"/my downloads/other/pics/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sub_folder);
        shown_.clear();
        form_.set_sub_folder_option(c.sub_folder);
        // A new spy for each case, so the count covers only this opening.
        QSignalSpy closed(&form_, &ZipDialog::closed);
        form_.open_zip_dialog(archive(QStringLiteral("pics.zip")));
        EXPECT_EQ(child<QCheckBox>("own_folder")->isChecked(), c.sub_folder);
        if (c.pick_other) {
            auto* tree = child<QTreeWidget>("folder_tree");
            // Earlier cases have extracted "sub" and "pics" beside "other". The folder() check
            // confirms which one this pick reached.
            tree->setCurrentItem(tree->currentItem()->child(0));
            EXPECT_EQ(form_.folder(), downloads() + u"/other");
        }
        press("extract");

        // Each case path ends in '/', so file names are appended directly.
        const QString where = home_.path() + QString::fromUtf16(c.where);
        EXPECT_EQ(QFile(where + u"a.txt").size(), 1);
        EXPECT_TRUE(QFile::exists(where + u"sub/b.txt"));
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].text, QStringLiteral("正常に解凍できました。"));
        EXPECT_EQ(shown_[0].style, 64);
        EXPECT_EQ(shown_[0].title, QStringLiteral("ZIPの解凍"));
        // The status line showed this text while the message was up, and it is cleared afterwards.
        EXPECT_EQ(shown_[0].note, QStringLiteral("解凍中・・・"));
        EXPECT_EQ(child<QLabel>("status")->text(), QString());
        EXPECT_FALSE(form_.isVisible());
        EXPECT_FALSE(form_.busy_mark());
        EXPECT_EQ(closed.count(), 1);
        // The sub-folder choice outlasts the closing.
        EXPECT_EQ(form_.sub_folder_option(), c.sub_folder); // kept for the next use
    }
}

// Nothing is written, not even the sub-folder named after the archive.
TEST_F(ZipDialogTest, AnArchiveThatCannotBeExtractedGivesTheFailureMessage) {
    // Three archives that cannot be extracted: plain text bytes, a real sample package cut short
    // before its central directory, and an archive with no entries.
    QFile bad(archive(QStringLiteral("bad.zip")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a ZIP archive");
    bad.close();
    QFile sample(test::sample_package());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly)) << sample.fileName().toStdString();
    QFile cut(archive(QStringLiteral("cut.zip")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(test::cut_before_central_directory(sample.readAll()));
    cut.close();
    test::write_zip(archive(QStringLiteral("empty.zip")), {});
    form_.set_sub_folder_option(true);
    // The snapshot is taken after all three files exist and with the sub-folder option on.
    // Matching it later shows that no files and no folder named after the archive were written.
    const QStringList before = QDir(downloads()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    for (const QString& name :
         {QStringLiteral("bad.zip"), QStringLiteral("cut.zip"), QStringLiteral("empty.zip")}) {
        SCOPED_TRACE(name.toStdString());
        shown_.clear();
        form_.open_zip_dialog(archive(name));
        press("extract");
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].text, QStringLiteral("解凍できませんでした"));
        EXPECT_EQ(shown_[0].style, 48);
        EXPECT_EQ(shown_[0].title, QStringLiteral("ZIPの解凍"));
        EXPECT_FALSE(form_.isVisible());
        EXPECT_EQ(QDir(downloads()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
}

// A second archive arriving while the dialog is open does not replace it. Closing runs only the
// first callback and clears the mark. The second archive opens on the next event loop turn.
TEST_F(ZipDialogTest, ASecondArchiveWaitsUntilTheFirstDialogCloses) {
    write_archive(QStringLiteral("second.zip"));
    QStringList closed;
    form_.open_zip_dialog(archive(QStringLiteral("pics.zip")),
                          [&closed] { closed << QStringLiteral("pics"); });
    form_.open_zip_dialog(archive(QStringLiteral("second.zip")),
                          [&closed] { closed << QStringLiteral("second"); });
    EXPECT_EQ(child<QLineEdit>("archive_name")->text(), QStringLiteral("pics.zip"));

    form_.close(); // the close box: nothing is extracted
    EXPECT_EQ(closed, QStringList{QStringLiteral("pics")});
    EXPECT_FALSE(form_.busy_mark());
    QCoreApplication::processEvents(); // the second archive's turn
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(form_.busy_mark());
    EXPECT_EQ(child<QLineEdit>("archive_name")->text(), QStringLiteral("second.zip"));

    press("extract");
    EXPECT_EQ(closed, (QStringList{QStringLiteral("pics"), QStringLiteral("second")}));
    EXPECT_FALSE(form_.isVisible());
    EXPECT_FALSE(form_.busy_mark());
    // With the option left as the fresh form has it, the test expects no "pics" folder and a.txt
    // directly in downloads.
    EXPECT_FALSE(QFile::exists(downloads() + u"/pics"));
    EXPECT_TRUE(QFile::exists(downloads() + u"/a.txt"));
}

// The program's intake asks for its next archive from the closing callback.
TEST_F(ZipDialogTest, AnArchiveAskedForAsTheDialogClosesOpensNext) {
    // The callback calls open_zip_dialog again from inside the closing. The next opening appears
    // only after processEvents, not nested within the close.
    write_archive(QStringLiteral("second.zip"));
    form_.open_zip_dialog(archive(QStringLiteral("pics.zip")),
                          [this] { form_.open_zip_dialog(archive(QStringLiteral("second.zip"))); });
    press("cancel");
    QCoreApplication::processEvents();
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(form_.busy_mark());
    EXPECT_EQ(child<QLineEdit>("archive_name")->text(), QStringLiteral("second.zip"));
}

TEST_F(ZipDialogTest, TheMenuAsksForAnArchiveAndDisablesTheMainWindowMeanwhile) {
    test::ChooserRecorder dialog;
    // The recorder has no answer yet, so the choice counts as cancelled. The filter and title are
    // still recorded, nothing opens, and the parent stays enabled.
    form_.open_by_menu(dialog); // cancelled
    EXPECT_EQ(dialog.asked,
              (QStringList{QStringLiteral("ZIPファイル|*.zip"), QStringLiteral("ZIP解凍")}));
    EXPECT_FALSE(form_.isVisible());
    EXPECT_TRUE(main_window_.isEnabled());

    dialog.answer = archive(QStringLiteral("pics.zip"));
    form_.open_by_menu(dialog);
    EXPECT_TRUE(form_.isVisible());
    // Opening from the menu disables the parent but, unlike a dropped archive, sets no busy mark.
    EXPECT_FALSE(main_window_.isEnabled());
    EXPECT_FALSE(form_.busy_mark());
    // The parent is hidden first, so the test shows that cancelling both enables it again and
    // shows it again.
    main_window_.hide();
    press("cancel");
    EXPECT_TRUE(main_window_.isEnabled());
    EXPECT_TRUE(main_window_.isVisible());
    EXPECT_FALSE(form_.isVisible());
}

TEST_F(ZipDialogTest, APlaceThatCannotBeReadSaysSoAndGoesBack) {
    form_.open_zip_dialog(archive(QStringLiteral("pics.zip")));
    auto* places = child<QComboBox>("places");

    // Index 2 is the missing "gone" folder. A message appears, the list goes back to index 0 and
    // the folder stays downloads.
    pick_place(2);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, QStringLiteral("ドライブの準備ができていません。"));
    EXPECT_EQ(shown_[0].style, 48);
    EXPECT_EQ(shown_[0].title, QStringLiteral("エラー"));
    EXPECT_EQ(places->currentIndex(), 0);
    EXPECT_EQ(form_.folder(), downloads());

    pick_place(1);
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(form_.folder(), QStringLiteral("/"));
    EXPECT_EQ(child<QTreeWidget>("folder_tree")->topLevelItem(0)->text(0), QStringLiteral("/"));

    // Going back after a failure returns to the last place that worked.
    pick_place(2);
    // The list goes back to the root, the last place that worked, not to the first entry.
    EXPECT_EQ(places->currentIndex(), 1);
    EXPECT_EQ(form_.folder(), QStringLiteral("/"));
}

// Runs on the real machine: home first, root second, every entry an existing folder, and no path
// listed twice, since removing duplicates leaves the count unchanged.
TEST(Places, StartWithHomeAndTheRootAndListEachReadyFolderOnce) {
    const QList<Place> places = system_places();
    ASSERT_GE(places.size(), 2);
    EXPECT_EQ(places[0].path, QDir::homePath());
    EXPECT_EQ(places[1].path, QStringLiteral("/"));
    QStringList paths;
    for (const Place& place : places) {
        EXPECT_TRUE(QFileInfo(place.path).isDir()) << place.path.toStdString();
        paths << place.path;
    }
    paths.removeDuplicates();
    EXPECT_EQ(paths.size(), places.size());
}

} // namespace
} // namespace qub
