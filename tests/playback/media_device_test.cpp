// The GStreamer media device on media made at test time, played into the test run's PulseAudio.
#include "playback/asf_length.h"
#include "playback/mpeg_video_frames.h"
#include "tests/playback/player_fixture.h"
#include "tests/support/media_clips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace qub::test {
namespace {

using Error = DeviceError;
using Kind = SourceReading::Kind;

// A false result from run_until is taken as "did not get there in time", so a stuck pipeline fails
// its check instead of hanging the run.
constexpr int kPlayWaitMs = 60000; // a bound for clips of a few seconds, not a timing check

TEST(MediaDevice, EveryFormatOpensWithItsLengthAndPlaysToItsEnd) {
    const std::vector<Clip> clips = MediaClips::get().all();
    // If making any clip reported a problem, the test stops here with every problem in the
    // message, before any format is counted.
    ASSERT_TRUE(MediaClips::get().problems().isEmpty())
        << "clips not made: " << MediaClips::get().problems().join(u' ').toStdString();
    // Every ending of the media extension table is among the clips.
    for (const char* ending :
         {".wav", ".mid", ".rmi", ".mpg", ".mpe", "mpeg", ".avi", ".wma", ".wmv", ".aif", ".snd",
          "aiff", ".mp2", ".mp3", ".mov", ".ogg", ".au"}) {
        // Endings are matched as plain suffixes, so the undotted "mpeg" and "aiff" also accept
        // names ending ".mpeg" and ".aiff"; one matching clip is enough for each ending.
        const bool present = std::any_of(clips.begin(), clips.end(), [&](const Clip& c) {
            return c.path.endsWith(QLatin1String(ending));
        });
        EXPECT_TRUE(present) << ending;
    }

    PlaybackLog log;
    // Each Player sits behind a unique_ptr because its MediaOps holds references to the Player's
    // own device and state, so a Player must keep one address while the vector grows; all of them
    // stay alive for the joint playback below.
    std::vector<std::unique_ptr<Player>> players;
    for (const Clip& clip : clips) {
        SCOPED_TRACE(clip.path.toStdString());
        auto& p = *players.emplace_back(std::make_unique<Player>());
        // False asks for no retry from a temp.dat copy, as the load tests show, so this checks
        // that the file opens under its own path.
        ASSERT_TRUE(p.ops.media_load(clip.path, false));
        // The allowed error is 2% of the true length, e.g. a 1500 ms clip passes anywhere from
        // 1470 to 1530 ms.
        EXPECT_NEAR(double(p.state.playback.track_length), double(clip.truth_ms),
                    clip.truth_ms * 0.02);
        const SourceReading source = p.ops.media_source();
        // A picture clip's source reply is "0 0 160 120", read as 160 by 120; a sound-only clip
        // answers all zeros, which reads as NoPicture.
        if (clip.picture) {
            EXPECT_EQ(source.kind, Kind::Picture);
            EXPECT_EQ(p.ops.last_reply(), QStringLiteral("0 0 160 120"));
        } else {
            EXPECT_EQ(p.ops.last_reply(), QStringLiteral("0 0 0 0"));
            EXPECT_EQ(source.kind, Kind::NoPicture);
        }
        EXPECT_EQ(p.ops.media_position(), 0);
    }

    // All clips play at once, each to its end; each must be seen on its way there.
    std::vector<bool> seen_between(players.size(), false);
    // Every play is started before any position is polled, so all clips play at the same time into
    // the same sound server.
    for (auto& p : players)
        EXPECT_EQ(p->ops.media_play(), 0);
    const bool ended = run_until(
        [&] {
            bool all_ended = true;
            for (size_t i = 0; i < players.size(); ++i) {
                Player& p = *players[i];
                const qint64 position = p.ops.media_position();
                // The flag latches once a strictly inner position is seen, so a clip that jumps
                // from 0 straight to its length still fails below.
                seen_between[i] =
                    seen_between[i] || (position > 0 && position < p.state.playback.track_length);
                // Ending means exactly the track length, so a position that overshoots or stops
                // short keeps the loop waiting.
                all_ended = all_ended && position == p.state.playback.track_length;
            }
            return all_ended;
        },
        kPlayWaitMs);
    EXPECT_TRUE(ended);
    for (size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(clips[i].path.toStdString());
        // Checked per clip after the loop, so the trace names the clip that was never seen
        // mid-way.
        EXPECT_TRUE(seen_between[i]);
        EXPECT_EQ(players[i]->ops.media_position(), players[i]->state.playback.track_length);
    }
    // Nothing fell back to a silent sink and no pipeline broke down on the way.
    EXPECT_TRUE(log.warnings().isEmpty()) << log.warnings().join(u'\n').toStdString();
}

// The readers that measure a file from what it holds stay inside a file cut short anywhere and
// never find more in a part than in the whole.
TEST(MediaDevice, LengthReadersOfCutFilesStayWithinTheWhole) {
    using Reader = std::optional<qint64> (*)(QByteArrayView);
    // Each row pairs a clip with the reader that measures it; the whole file must give a length,
    // which then bounds every prefix.
    const std::pair<const char*, Reader> rows[] = {
        {"pictures.mpg", &mpeg_video_length_ms},
        {"short.mpg", &mpeg_program_length_ms},
        {"claims.wma", &asf_length_ms},
    };
    for (const auto& [name, reader] : rows) {
        SCOPED_TRACE(name);
        QFile f(MediaClips::get().clip(QLatin1String(name)).path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        const std::optional<qint64> full = reader(whole);
        ASSERT_TRUE(full.has_value());
        // The step is 1 + cut/16, so every prefix from 0 to 16 bytes is tried, then steps widen
        // slowly: 16, 18, 20, … and from 32 the step is 3.
        for (qsizetype cut = 0; cut < whole.size(); cut += 1 + cut / 16) {
            // A copy of its own, so that reading past the cut is caught by the sanitizers.
            const QByteArray part = whole.first(cut);
            const std::optional<qint64> found = reader(part);
            // A prefix with no length counts as 0 and passes; only a prefix measured longer than
            // the whole file fails.
            EXPECT_LE(found.value_or(0), *full) << cut;
        }
    }
}

// Each test gets its own temporary folder, removed with the fixture, and one fresh Player.
class BadInput : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Player player;
    QString path(const QString& name) const { return dir.filePath(name); }
    // True only when the file opened and every byte went in; an empty array writes 0 of 0 bytes
    // and so still succeeds, giving an empty file.
    static bool write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
};

TEST_F(BadInput, FailsTheLoadWithLengthZeroAndNothingOpen) {
    QFile mp3(MediaClips::get().clip(QStringLiteral("cbr.mp3")).path);
    ASSERT_TRUE(mp3.open(QIODevice::ReadOnly));
    ASSERT_TRUE(write(path(QStringLiteral("empty.mp3")), {}));
    ASSERT_TRUE(write(path(QStringLiteral("text.mp3")), "This is a letter, not a song.\r\n"));
    // The first 300 bytes of a real MP3 clip make a file that starts right but stops early.
    ASSERT_TRUE(write(path(QStringLiteral("truncated.mp3")), mp3.read(300)));
    // A folder with an MP3 name and a path never created cover inputs that are not files at all.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.mp3")));
    for (const char* name :
         {"empty.mp3", "text.mp3", "truncated.mp3", "folder.mp3", "missing.mp3"}) {
        SCOPED_TRACE(name);
        // Preset to 99 so the next check shows a failed load resets the length to 0 rather than
        // leaving the old value.
        player.state.playback.track_length = 99;
        EXPECT_FALSE(player.ops.media_load(path(QLatin1String(name)), false));
        EXPECT_EQ(player.state.playback.track_length, 0);
        EXPECT_EQ(player.device.engine().state(), MediaEngine::State::Failed);
        EXPECT_FALSE(player.device.engine().failure().isEmpty());
        // After the failed open no alias stays registered, so even a status command addressed to
        // media is an unknown alias.
        EXPECT_EQ(player.send(QStringLiteral("status media length")).error, Error::UnknownAlias);
        EXPECT_EQ(player.ops.media_position(), 0);
        EXPECT_EQ(player.ops.last_reply(), QString());
    }
}

TEST_F(BadInput, AFileRemovedWhileOpenKeepsTheDeviceSaneAndThenFailsToLoad) {
    const QString copy = path(QStringLiteral("gone.wav"));
    ASSERT_TRUE(QFile::copy(MediaClips::get().clip(QStringLiteral("tone.wav")).path, copy));
    ASSERT_TRUE(player.ops.media_load(copy, false));
    // The file is deleted while the item is open; play, position, stop and close must still
    // behave.
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_EQ(player.ops.media_play(), 0);
    EXPECT_TRUE(run_until([&] { return player.ops.media_position() > 0; }, kPlayWaitMs));
    EXPECT_EQ(player.ops.media_stop(), 0);
    EXPECT_EQ(player.ops.media_close(), 0);
    // With the file gone, the same path must now fail to load and zero the length.
    EXPECT_FALSE(player.ops.media_load(copy, false));
    EXPECT_EQ(player.state.playback.track_length, 0);
}

class OpenTone : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            player.ops.media_load(MediaClips::get().clip(QStringLiteral("tone.wav")).path, false));
        length = player.state.playback.track_length;
        // Every OpenTone test relies on this 1500 ms length.
        ASSERT_EQ(length, 1500);
    }
    qint64 position() { return player.ops.media_position(); }
    Player player;
    qint64 length = 0;
};

TEST_F(OpenTone, SeeksInsideTheItemAndRefusesTargetsOutsideIt) {
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(player.ops.media_seek(700), 0);
    EXPECT_EQ(position(), 700);
    // Negative targets and targets past the length are refused and leave the position at 700.
    for (const qint64 target : {qint64(-1), qint64(-700), length + 1, length * 10}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(player.ops.media_seek(target), int(Error::Refused));
        EXPECT_EQ(position(), 700);
    }
    // The length itself is accepted: the bound is inclusive.
    EXPECT_EQ(player.ops.media_seek(length), 0);
    EXPECT_EQ(position(), length);
    // At the end, play is refused and changes nothing.
    EXPECT_EQ(player.ops.media_play(), int(Error::Refused));
    // A predicate that is never true just runs the event loop for 200 ms, so a delayed effect of
    // the refused play would show.
    run_until([] { return false; }, 200);
    EXPECT_EQ(position(), length);
    EXPECT_EQ(player.ops.media_rewind(), 0);
    EXPECT_EQ(position(), 0);
}

TEST_F(OpenTone, StopKeepsThePositionAndPlayGoesOnFromIt) {
    ASSERT_EQ(player.ops.media_play(), 0);
    // Waiting for more than 300 ms puts the stop well inside the 1500 ms tone.
    ASSERT_TRUE(run_until([&] { return position() > 300; }, kPlayWaitMs));
    ASSERT_EQ(player.ops.media_stop(), 0);
    const qint64 stopped_at = position();
    EXPECT_GT(stopped_at, 300);
    EXPECT_LT(stopped_at, length);
    run_until([] { return false; }, 300); // time passes while stopped
    EXPECT_EQ(position(), stopped_at);
    ASSERT_EQ(player.ops.media_play(), 0);
    EXPECT_TRUE(run_until([&] { return position() > stopped_at; }, kPlayWaitMs));
    // Pause halts the same way.
    ASSERT_EQ(player.ops.media_pause(), 0);
    const qint64 paused_at = position();
    run_until([] { return false; }, 200);
    EXPECT_EQ(position(), paused_at);
}

TEST_F(OpenTone, AfterItsEndThePositionIsTheLengthUntilRewound) {
    // Starting at 1200 leaves 300 ms, so the end arrives quickly.
    ASSERT_EQ(player.ops.media_seek(1200), 0);
    ASSERT_EQ(player.ops.media_play(), 0);
    ASSERT_TRUE(run_until([&] { return position() == length; }, kPlayWaitMs));
    run_until([] { return false; }, 200);
    EXPECT_EQ(position(), length);
    EXPECT_EQ(player.ops.media_stop(), 0);
    EXPECT_EQ(position(), length);
    EXPECT_EQ(player.ops.media_rewind(), 0);
    EXPECT_EQ(position(), 0);
    // And it plays again from the start.
    ASSERT_EQ(player.ops.media_play(), 0);
    EXPECT_TRUE(run_until([&] { return position() > 0; }, kPlayWaitMs));
}

// The end of a run that began at the start (no seek before it) is held by the pipeline through
// the rewind's flushing seek and posted again after the next play; it must not end the new run.
TEST_F(OpenTone, PlayedFromItsStartToItsEndItPlaysAgainAfterARewind) {
    // Three rounds check that the end held from each earlier run never cuts short a later one.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(player.ops.media_play(), 0);
        ASSERT_TRUE(run_until([&] { return position() == length; }, kPlayWaitMs));
        // The position reads the length as the last sound is heard; once the stream has ended,
        // play is refused.
        ASSERT_TRUE(
            run_until([&] { return player.ops.media_play() == int(Error::Refused); }, kPlayWaitMs));
        ASSERT_EQ(player.ops.media_rewind(), 0);
        EXPECT_EQ(position(), 0);
        ASSERT_EQ(player.ops.media_play(), 0);
        // The position moves on from the start and stays below the end for a while.
        ASSERT_TRUE(run_until([&] { return position() > 300; }, kPlayWaitMs));
        // Below the length right after passing 300 ms, so the old end did not cut the new run
        // short.
        EXPECT_LT(position(), length);
        ASSERT_EQ(player.ops.media_stop(), 0);
        ASSERT_EQ(player.ops.media_rewind(), 0);
    }
}

TEST_F(OpenTone, AnswersTheCommandStringsByTheirRules) {
    struct Row {
        const char* command;
        Error error;
        const char* reply;
    };
    // Command words and the alias are matched whatever their case; the open with the alias already
    // in use fails and, as the last row shows, leaves the open item as it was.
    const Row rows[] = {
        {"set media time format milliseconds", Error::None, ""},
        {"SET MEDIA TIME FORMAT MS", Error::None, ""},
        {"set media time format frames", Error::BadArgument, ""},
        {"status media length", Error::None, "1500"},
        {"Status Media Position", Error::None, "0"},
        {"status media mode", Error::BadArgument, ""},
        {"status other length", Error::UnknownAlias, ""},
        {"where media source", Error::None, "0 0 0 0"},
        {"put media destination at 0 0 10 10", Error::Refused, ""},
        {"window media handle 12345", Error::BadArgument, ""},
        {"seek media to soon", Error::BadArgument, ""},
        {"seek media", Error::BadArgument, ""},
        {"play media now", Error::BadArgument, ""},
        {"frobnicate media", Error::UnknownCommand, ""},
        {"", Error::UnknownCommand, ""},
        {"open \"/tmp/other.wav\" type mpegvideo alias media", Error::AliasInUse, ""},
        {"status media length", Error::None, "1500"}, // the open item is untouched
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        const DeviceReply reply = player.send(QLatin1String(row.command));
        EXPECT_EQ(reply.error, row.error);
        EXPECT_EQ(reply.text, QLatin1String(row.reply));
    }
    // Closing removes the alias, so later commands on media, even a second close, are unknown.
    EXPECT_EQ(player.send(QStringLiteral("close media")).error, Error::None);
    EXPECT_EQ(player.device.engine().state(), MediaEngine::State::Closed);
    EXPECT_EQ(player.send(QStringLiteral("status media length")).error, Error::UnknownAlias);
    EXPECT_EQ(player.send(QStringLiteral("close media")).error, Error::UnknownAlias);
}

TEST(MediaDevice, OpenNeedsAnAliasAndTheMpegvideoType) {
    Player player;
    const QString wav = MediaClips::get().clip(QStringLiteral("tone.wav")).path;
    const QString quoted = u'"' + wav + u'"';
    // Rejected forms: no type or alias, a type other than mpegvideo, and alias with no name.
    for (const QString& command :
         QStringList{u"open " + quoted, u"open " + quoted + u" type waveaudio alias media",
                     u"open " + quoted + u" type mpegvideo alias"}) {
        SCOPED_TRACE(command.toStdString());
        EXPECT_EQ(player.send(command).error, Error::BadArgument);
    }
    // Alias and type may come in either order and the type word in any case; the alias itself is
    // then found in upper case.
    EXPECT_EQ(player.send(u"open " + quoted + u" alias tune type MPEGVideo").error, Error::None);
    EXPECT_EQ(player.send(QStringLiteral("status TUNE length")).text, QStringLiteral("1500"));
}

TEST(MediaDevice, OpensAPathWithBlanksAndJapanese) {
    QTemporaryDir dir;
    // Blanks and Japanese in both the folder and the file name.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("曲 フォルダ")));
    const QString path = dir.filePath(QStringLiteral("曲 フォルダ/テスト 音楽.wav"));
    ASSERT_TRUE(QFile::copy(MediaClips::get().clip(QStringLiteral("tone.wav")).path, path));
    Player player;
    EXPECT_TRUE(player.ops.media_load(path, false));
    EXPECT_EQ(player.state.playback.track_length, 1500);
}

TEST(MediaDevice, PlaysWithoutASoundServer) {
    const QByteArray saved = qgetenv("PULSE_SERVER");
    // Points PulseAudio at a socket path that does not exist, so no server can be reached.
    qputenv("PULSE_SERVER", "unix:/nonexistent/qub-no-server");
    PlaybackLog log;
    Player player;
    const bool loaded =
        player.ops.media_load(MediaClips::get().clip(QStringLiteral("tone.wav")).path, false);
    // The variable is restored before any assertion, because a failed ASSERT returns at once;
    // isNull tells an unset variable from one set empty.
    if (saved.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", saved);
    ASSERT_TRUE(loaded);
    // From 1000 ms only 500 ms of the tone remain to play.
    ASSERT_EQ(player.ops.media_seek(1000), 0);
    ASSERT_EQ(player.ops.media_play(), 0);
    EXPECT_TRUE(run_until([&] { return player.ops.media_position() == 1500; }, kPlayWaitMs));
    // The fallback to playing without sound must be logged as a warning.
    EXPECT_TRUE(log.warnings().join(u'\n').contains(QStringLiteral("playing without sound")));
}

} // namespace
} // namespace qub::test
