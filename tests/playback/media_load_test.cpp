// media_load and its temp.dat retry, on the real device.
#include "tests/playback/player_fixture.h"
#include "tests/support/media_clips.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qub::test {
namespace {

class MediaLoad : public ::testing::Test {
protected:
    void SetUp() override { player.state.program.places = qub::FilePlaces(program.path()); }
    QString scratch() const { return program.filePath(QStringLiteral("temp.dat")); }

    QTemporaryDir program; // the program folder
    QTemporaryDir media;
    Player player;
};

TEST_F(MediaLoad, StoresTheLengthOfAFileThatOpens) {
    EXPECT_TRUE(
        player.ops.media_load(MediaClips::get().clip(QStringLiteral("tone.ogg")).path, true));
    EXPECT_EQ(player.state.playback.track_length, 1500);
    EXPECT_FALSE(QFile::exists(scratch()));
    EXPECT_EQ(player.lyrics.hidden, 0);
}

// A double quotation mark in a file name cannot stand in the quoted path of the open command,
// so the file cannot be opened under its own path; the copy opens.
TEST_F(MediaLoad, RetriesFromTheScratchCopyWhenTheFileFailsUnderItsOwnPath) {
    const QString quoted = media.filePath(QStringLiteral("say \"hi\".wav"));
    ASSERT_TRUE(QFile::copy(MediaClips::get().clip(QStringLiteral("tone.wav")).path, quoted));

    EXPECT_FALSE(player.ops.media_load(quoted, false));
    EXPECT_EQ(player.state.playback.track_length, 0);
    EXPECT_FALSE(QFile::exists(scratch()));

    EXPECT_TRUE(player.ops.media_load(quoted, true));
    EXPECT_EQ(player.state.playback.track_length, 1500);
    EXPECT_TRUE(QFile::exists(scratch()));
    EXPECT_EQ(player.lyrics.hidden, 1);
    EXPECT_EQ(player.ops.media_position(), 0);
}

// A name that would close the quotes early and name another file in its own words opens nothing.
TEST_F(MediaLoad, ANameCannotActAsWordsOfTheOpenCommand) {
    const QString decoy = media.filePath(QStringLiteral("decoy.wav"));
    ASSERT_TRUE(QFile::copy(MediaClips::get().clip(QStringLiteral("tone.wav")).path, decoy));
    const QString crafted = decoy + u"\" type mpegvideo alias media type \"mpegvideo";
    EXPECT_EQ(player.ops.media_open(crafted), int(DeviceError::BadArgument));
    EXPECT_EQ(player.device.engine().state(), MediaEngine::State::Closed);
    EXPECT_EQ(player.ops.media_length(), 0);
}

TEST_F(MediaLoad, FailsTwiceWithoutTakingAnOldScratchCopy) {
    ASSERT_TRUE(QFile::copy(MediaClips::get().clip(QStringLiteral("tone.wav")).path, scratch()));
    EXPECT_FALSE(player.ops.media_load(media.filePath(QStringLiteral("missing.wav")), true));
    EXPECT_EQ(player.state.playback.track_length, 0);
    EXPECT_EQ(player.lyrics.hidden, 1);
    EXPECT_FALSE(QFile::exists(scratch()));
    EXPECT_EQ(player.device.engine().state(), MediaEngine::State::Failed);
}

} // namespace
} // namespace qub::test
