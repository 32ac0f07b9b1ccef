/*
 * Tests install_new_updater, which swaps the delivered update.ex_ in the program folder in for the
 * update file. On success the delivered file is gone, update holds its bytes with the execute bit
 * set, and the call returns true. When nothing is delivered, when update cannot be replaced, or
 * when the places belong to an installed copy, the call returns false and the files stay as they
 * were.
 */
#include "app/process/updater_handover.h"
#include "common/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(UpdaterHandover, DeliveredUpdaterReplacesTheOldOneWithRunBits) {
    QTemporaryDir folder;
    const QString delivered = folder.filePath("update.ex_");
    const QString updater = folder.filePath("update");
    // Old and new contents differ so that the read-back after the swap shows which file won.
    ASSERT_TRUE(qub::write_file_atomic(updater, "old updater"));
    ASSERT_TRUE(qub::write_file_atomic(delivered, "new updater"));

    EXPECT_TRUE(qub::install_new_updater(qub::FilePlaces(folder.path())));
    EXPECT_FALSE(QFileInfo::exists(delivered));
    EXPECT_EQ(qub::read_file_bytes(updater).value(), QByteArray("new updater"));
    // The new updater must be runnable, whatever mode the delivered file was written with.
    EXPECT_TRUE(QFileInfo(updater).isExecutable());

    // Nothing delivered: nothing changes.
    EXPECT_FALSE(qub::install_new_updater(qub::FilePlaces(folder.path())));
    // The second call had nothing to install, so the updater from the first swap is untouched.
    EXPECT_EQ(qub::read_file_bytes(updater).value(), QByteArray("new updater"));
}

TEST(UpdaterHandover, FailureLeavesTheFilesAndReportsIt) {
    QTemporaryDir folder;
    // An "update" that cannot be removed as a file (a non-empty folder) keeps everything.
    ASSERT_TRUE(QDir(folder.path()).mkpath("update/inside"));
    ASSERT_TRUE(qub::write_file_atomic(folder.filePath("update.ex_"), "new"));
    EXPECT_FALSE(qub::install_new_updater(qub::FilePlaces(folder.path())));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("update.ex_")));
    EXPECT_TRUE(QFileInfo(folder.filePath("update")).isDir());
}

TEST(UpdaterHandover, AnInstalledCopyLeavesItsProgramFolderAlone) {
    QTemporaryDir folder;
    QTemporaryDir home;
    // Both XDG variables point into a throwaway home, so any user folders the installed places
    // touch are created there.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    ASSERT_TRUE(qub::write_file_atomic(folder.filePath("update.ex_"), "new"));
    EXPECT_FALSE(qub::install_new_updater(qub::FilePlaces::installed(folder.path())));
    // Only the delivered file remains, so no update file was written into an installed copy's
    // program folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"update.ex_"});
}

} // namespace
