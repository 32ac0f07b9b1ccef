/*
 * Checks that qub::Shutdown runs its ShutdownSteps in one fixed order, and only once however many
 * times run is called. It also checks that delete_scratch_files removes the scratch files but
 * leaves the settings and playlist files. RecordingSteps stands in for the real steps by appending
 * one label per call.
 */
#include "app/core/shutdown.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Writes down the steps in the order they run.
class RecordingSteps final : public qub::ShutdownSteps {
public:
    // Labels in call order, compared whole with the expected sequence.
    std::vector<std::string> ran;

    void normal_priority() override { ran.push_back("normal priority"); }
    void let_events_run() override { ran.push_back("events"); }
    void close_media() override { ran.push_back("close media"); }
    void delete_scratch_files() override { ran.push_back("scratch files"); }
    void write_settings() override { ran.push_back("config.ini"); }
    void write_playlist() override { ran.push_back("default.m3u"); }
    void restore_mixer() override { ran.push_back("restore mixer"); }
    void close_mixer() override { ran.push_back("close mixer"); }
    void remove_tray_icon() override { ran.push_back("tray icon"); }
    void end_program() override { ran.push_back("end"); }
};

TEST(Shutdown, RunsEveryStepInOrderOnceWhoeverAsks) {
    RecordingSteps steps;
    qub::Shutdown shutdown(steps);
    EXPECT_FALSE(shutdown.started());
    shutdown.run(); // the window manager's close
    shutdown.run(); // then SIGTERM
    EXPECT_TRUE(shutdown.started());
    // Each step appears once, so the second run added nothing; started() is true afterwards.
    const std::vector<std::string> expected = {
        "normal priority", "events",        "close media", "scratch files", "config.ini",
        "default.m3u",     "restore mixer", "close mixer", "tray icon",     "end"};
    EXPECT_EQ(steps.ran, expected);
}

TEST(Shutdown, ScratchFilesAreDeletedAndNothingElse) {
    QTemporaryDir dir;
    // Two scratch names and two kept names are created empty; only the folder listing afterwards
    // matters.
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
