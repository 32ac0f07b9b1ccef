// The desktop's media controls against the real player on a private session bus, driven by
// playerctl while the player's sound is recorded from a null sink of the test's own.
#include "common/file_io.h"
#include "tests/support/desktop_program.h"
#include "tests/support/program_folder.h"
#include "tests/support/sound_recorder.h"
#include "tests/support/tag_bytes.h"
#include "tests/support/wav_file.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>

namespace qub::test {
namespace {

// Adds an ID3 version 2 chunk to a WAVE file.
bool add_id3_chunk(const QString& path, const QByteArray& tag) {
    QByteArray wave = read_file_bytes(path).value_or(QByteArray());
    if (!wave.startsWith("RIFF"))
        return false;
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(tag.size()), size.data());
    wave += "id3 " + size + tag + QByteArray(tag.size() % 2, '\0');
    qToLittleEndian<quint32>(quint32(wave.size() - 8), wave.data() + 4);
    return write_file_atomic(path, wave);
}

class MediaControlsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(recorder.problem().isEmpty()) << recorder.problem().toStdString();
        const QString socket = scratch.filePath(QStringLiteral("bus"));
        bus = std::make_unique<DesktopProgram>(
            QStringLiteral("dbus-daemon"),
            QStringList{QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--nopidfile"), u"--address=unix:path=" + socket},
            [socket] { return QFileInfo::exists(socket); });
        ASSERT_TRUE(bus->ready()) << "no private session bus";
        // The player and playerctl inherit the private bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", (u"unix:path=" + socket).toUtf8());
    }

    void TearDown() override { qunsetenv("DBUS_SESSION_BUS_ADDRESS"); }

    // playerctl's answer for this player, trimmed; nothing when it fails.
    static std::optional<QString> ask(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=qubmp")} + args);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return std::nullopt;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static QString playerctl(const QStringList& args) { return ask(args).value_or(QString()); }

    static bool status_becomes(const QString& status) {
        return wait_for([&] { return playerctl({QStringLiteral("status")}) == status; });
    }

    // Sound heard after the recording's point t (ms).
    bool sound_after(qint64 t) const {
        const auto sounds = recorder.sounds();
        return !sounds.empty() && sounds.back().end_ms > t;
    }

    QTemporaryDir scratch;
    SoundRecorder recorder; // before the player: its streams go to this sink
    std::unique_ptr<DesktopProgram> bus;
    ProgramFolder folder;
};

TEST_F(MediaControlsE2E, PlayerctlPlaysPausesSkipsSeeksAndReadsTheMetadata) {
    const QString first = folder.file(QStringLiteral("一曲目.wav"));
    const QString second = folder.file(QStringLiteral("二曲目.wav"));
    ASSERT_TRUE(write_tone_wav(first, 8000, 0));
    ASSERT_TRUE(write_tone_wav(second, 8000, 0));
    const QByteArray cover = png_pixel(255, 128, 0);
    ASSERT_TRUE(add_id3_chunk(
        second, id3v2_tag(3, {{"TIT2", id3v2_utf16(QStringLiteral("春の歌"))},
                              {"TPE1", id3v2_utf16(QStringLiteral("歌い手"))},
                              {"TALB", id3v2_utf16(QStringLiteral("四季"))},
                              {"TRCK", id3v2_latin1("4/12")},
                              {"APIC", id3v2_picture(3, cover)}})));
    // Two files on the command line: the first plays at once.
    RunningProgram player(folder.player(), {first, second});
    ASSERT_TRUE(status_becomes(QStringLiteral("Playing"))) << player.log().toStdString();
    ASSERT_TRUE(wait_for([&] { return sound_after(0); })) << "nothing heard";

    const QString format = QStringLiteral("{{xesam:url}}|{{xesam:title}}|{{mpris:length}}");
    const QStringList meta =
        playerctl({QStringLiteral("metadata"), QStringLiteral("--format"), format}).split(u'|');
    ASSERT_EQ(meta.size(), 3);
    EXPECT_EQ(meta[0], QUrl::fromLocalFile(first).toString());
    EXPECT_EQ(meta[1], QStringLiteral("一曲目.wav"));
    EXPECT_NEAR(meta[2].toLongLong(), 8000000, 50000);

    // Pause: the sound stops and stays away.
    ASSERT_TRUE(ask({QStringLiteral("pause")}));
    ASSERT_TRUE(status_becomes(QStringLiteral("Paused")));
    const qint64 paused_at = recorder.recorded_ms();
    ASSERT_TRUE(wait_for([&] { return recorder.recorded_ms() > paused_at + 1000; }));
    EXPECT_FALSE(sound_after(paused_at + 300)) << "sound after the pause";

    // Play goes on from where it paused.
    const qint64 position_paused = playerctl({QStringLiteral("position")}).toDouble() * 1000;
    ASSERT_TRUE(ask({QStringLiteral("play")}));
    ASSERT_TRUE(status_becomes(QStringLiteral("Playing")));
    const qint64 resumed_at = recorder.recorded_ms();
    EXPECT_TRUE(wait_for([&] { return sound_after(resumed_at); })) << "no sound after play";
    EXPECT_GE(playerctl({QStringLiteral("position")}).toDouble() * 1000, position_paused);

    // A seek lands where it was asked.
    ASSERT_TRUE(ask({QStringLiteral("position"), QStringLiteral("6")}));
    EXPECT_TRUE(wait_for([&] {
        const double at = playerctl({QStringLiteral("position")}).toDouble();
        return at >= 6.0 && at < 7.5;
    }));

    // Next: the second file, its title, artist, album, track and picture from its tag.
    ASSERT_TRUE(ask({QStringLiteral("next")}));
    const QString url = QUrl::fromLocalFile(second).toString();
    ASSERT_TRUE(wait_for([&] {
        return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:url")}) == url;
    }));
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("title")}),
              QStringLiteral("春の歌"));
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("artist")}),
              QStringLiteral("歌い手"));
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("album")}),
              QStringLiteral("四季"));
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:trackNumber")}),
              QStringLiteral("4"));
    const QString art = playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:artUrl")});
    EXPECT_EQ(read_file_bytes(QUrl(art).toLocalFile()), cover) << art.toStdString();
    EXPECT_TRUE(status_becomes(QStringLiteral("Playing")));

    // Previous goes back to the first; stop ends the sound.
    ASSERT_TRUE(ask({QStringLiteral("previous")}));
    EXPECT_TRUE(wait_for([&] {
        return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:url")}) ==
               QUrl::fromLocalFile(first).toString();
    }));
    ASSERT_TRUE(ask({QStringLiteral("stop")}));
    ASSERT_TRUE(status_becomes(QStringLiteral("Stopped")));
    const qint64 stopped_at = recorder.recorded_ms();
    ASSERT_TRUE(wait_for([&] { return recorder.recorded_ms() > stopped_at + 1000; }));
    EXPECT_FALSE(sound_after(stopped_at + 300)) << "sound after stop";

    player.terminate();
    EXPECT_TRUE(player.wait_for_exit());
}

} // namespace
} // namespace qub::test
