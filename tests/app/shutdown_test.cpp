#include "app/core/shutdown.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qub::ShutdownStep;

TEST(Shutdown, RunsTheRegisteredStepsInOrderOnceWhoeverAsks) {
    qub::Shutdown shutdown;
    std::vector<ShutdownStep> ran;
    // Registered out of order, and with gaps: order comes from the steps, not the calls.
    for (const ShutdownStep step :
         {ShutdownStep::EndProgram, ShutdownStep::WriteSettings, ShutdownStep::NormalPriority,
          ShutdownStep::WritePlaylist, ShutdownStep::CloseMedia, ShutdownStep::RemoveTrayIcon})
        shutdown.set_step(step, [&ran, step] { ran.push_back(step); });
    EXPECT_FALSE(shutdown.started());
    shutdown.run(); // the window manager's close
    shutdown.run(); // then SIGTERM
    EXPECT_TRUE(shutdown.started());
    const std::vector<ShutdownStep> expected = {
        ShutdownStep::NormalPriority, ShutdownStep::CloseMedia,     ShutdownStep::WriteSettings,
        ShutdownStep::WritePlaylist,  ShutdownStep::RemoveTrayIcon, ShutdownStep::EndProgram};
    EXPECT_EQ(ran, expected);
}

TEST(Shutdown, ScratchFilesAreDeletedAndNothingElse) {
    QTemporaryDir dir;
    for (const char* name : {"mvwin.dat", "temp.dat", "config.ini", "default.m3u"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    qub::delete_scratch_files(qub::FilePlaces(dir.path()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"config.ini", "default.m3u"}));
    qub::delete_scratch_files(qub::FilePlaces(dir.path())); // already gone: nothing happens
}

} // namespace
