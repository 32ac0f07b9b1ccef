// The desktop's media controls against the real player on a private session bus, driven by
// playerctl while the player's sound is recorded from a null sink of the test's own, and
// compared with mpv's media controls (mpv-mpris) on the same file.
#include "common/file_io.h"
#include "common/text_codec.h"
#include "tests/support/desktop_program.h"
#include "tests/support/media_clips.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/program_folder.h"
#include "tests/support/sound_recorder.h"
#include "tests/support/tag_bytes.h"
#include "tests/support/wav_file.h"

#include <QDir>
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

// An ID3 version 1 block with a title, an artist and an album, in the player's code page.
QByteArray id3v1(const QString& title, const QString& artist, const QString& album = {}) {
    QByteArray block("TAG");
    for (const QString& field : {title, artist, album})
        block += encode_cp932(field).leftJustified(30, '\0', true);
    block += QByteArray(4, '0') + QByteArray(30, '\0') + QByteArray(1, '\xff');
    return block.leftJustified(128, '\0', true);
}

// A file's URI as desktops write it, every byte outside plain ASCII percent-encoded.
QString file_uri(const QString& path) {
    return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
}

class MediaControlsBus : public ::testing::Test {
protected:
    void SetUp() override {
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

    // playerctl's answer for a player (this one unless named), trimmed; nothing when it fails.
    static std::optional<QString> ask(const QStringList& args,
                                      const QString& player = QStringLiteral("qubmp")) {
        QProcess p;
        p.start(QStringLiteral("playerctl"), QStringList{u"--player=" + player} + args);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return std::nullopt;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static QString playerctl(const QStringList& args,
                             const QString& player = QStringLiteral("qubmp")) {
        return ask(args, player).value_or(QString());
    }

    static bool status_becomes(const QString& status) {
        return wait_for([&] { return playerctl({QStringLiteral("status")}) == status; });
    }

    // A property of org.mpris.MediaPlayer2 as dbus-send prints its value ("" when it fails).
    static QString root_property(const QString& player, const QString& name) {
        QProcess p;
        p.start(QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
                 u"--dest=org.mpris.MediaPlayer2." + player,
                 QStringLiteral("/org/mpris/MediaPlayer2"),
                 QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                 QStringLiteral("string:org.mpris.MediaPlayer2"), u"string:" + name});
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput()).simplified().section(u' ', -1);
    }

    QTemporaryDir scratch;
    std::unique_ptr<DesktopProgram> bus;
    ProgramFolder folder;
};

class MediaControlsE2E : public MediaControlsBus {
protected:
    void SetUp() override {
        ASSERT_TRUE(recorder.problem().isEmpty()) << recorder.problem().toStdString();
        MediaControlsBus::SetUp();
    }

    // Sound heard after the recording's point t (ms).
    bool sound_after(qint64 t) const {
        const auto sounds = recorder.sounds();
        return !sounds.empty() && sounds.back().end_ms > t;
    }

    SoundRecorder recorder; // before the player: its streams go to this sink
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
    EXPECT_EQ(meta[0], file_uri(first));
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
    const QString url = file_uri(second);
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
               file_uri(first);
    }));
    ASSERT_TRUE(ask({QStringLiteral("stop")}));
    ASSERT_TRUE(status_becomes(QStringLiteral("Stopped")));
    EXPECT_EQ(playerctl({QStringLiteral("position")}).toDouble(), 0.0) << "stop rewinds";
    const qint64 stopped_at = recorder.recorded_ms();
    ASSERT_TRUE(wait_for([&] { return recorder.recorded_ms() > stopped_at + 1000; }));
    EXPECT_FALSE(sound_after(stopped_at + 300)) << "sound after stop";

    player.terminate();
    EXPECT_TRUE(player.wait_for_exit());
}

// The same MP3 in the player and in mpv with its media controls: the metadata a shell shows is
// the same, and each names a desktop entry that its package installs.
TEST_F(MediaControlsBus, AnswersAsMpvDoesForTheSameFile) {
    const Clip clip = MediaClips::get().clip(QStringLiteral("cbr.mp3"));
    ASSERT_FALSE(clip.path.isEmpty()) << MediaClips::get().problems().join(u'\n').toStdString();
    const QString song = folder.file(QStringLiteral("歌 #1 é/春の 歌.mp3"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(song).path()));
    ASSERT_TRUE(QFile::copy(clip.path, song));
    {
        QFile tagged(song);
        ASSERT_TRUE(tagged.open(QIODevice::Append));
        tagged.write(id3v1(QStringLiteral("Spring Song"), QStringLiteral("Singer"),
                           QStringLiteral("Seasons")));
    }
    PrivateSoundServer sound({QStringLiteral("own")});
    ASSERT_TRUE(sound.start());
    DesktopProgram mpv(QStringLiteral("mpv"),
                       {QStringLiteral("--no-config"), QStringLiteral("--ao=null"),
                        QStringLiteral("--vo=null"), QStringLiteral("--pause"),
                        QStringLiteral("--script=/usr/lib/mpv-mpris/mpris.so"), song},
                       [] {
                           return !playerctl({QStringLiteral("metadata"), QStringLiteral("title")},
                                             QStringLiteral("mpv"))
                                       .isEmpty();
                       });
    ASSERT_TRUE(mpv.ready()) << "mpv with mpv-mpris did not come up";
    RunningProgram player(folder.player(), {song}, sound.environment());
    ASSERT_TRUE(wait_for([] {
        return !playerctl({QStringLiteral("metadata"), QStringLiteral("title")}).isEmpty();
    })) << player.log().toStdString();

    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:url")}), file_uri(song));
    for (const char* key : {"xesam:url", "xesam:title", "xesam:artist", "xesam:album"}) {
        const QString field = QString::fromLatin1(key);
        EXPECT_EQ(playerctl({QStringLiteral("metadata"), field}),
                  playerctl({QStringLiteral("metadata"), field}, QStringLiteral("mpv")))
            << key;
    }
    const double ours =
        playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}).toDouble();
    const double theirs = playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")},
                                    QStringLiteral("mpv"))
                              .toDouble();
    EXPECT_NEAR(ours, theirs, 100000) << "length in microseconds";

    EXPECT_TRUE(QFileInfo::exists(
        u"/usr/share/applications/" +
        root_property(QStringLiteral("mpv"), QStringLiteral("DesktopEntry")) + u".desktop"));
    EXPECT_TRUE(QFileInfo::exists(
        qEnvironmentVariable("QUB_SOURCE_DIR") + u"/packaging/" +
        root_property(QStringLiteral("qubmp"), QStringLiteral("DesktopEntry")) + u".desktop"));
    player.terminate();
    EXPECT_TRUE(player.wait_for_exit());
}

// Volume is the options dialog's: the chosen device's volume, which the bus can set; the player
// gives the device its volume back when it ends, as after a move of its volume slider.
TEST_F(MediaControlsBus, VolumeIsTheChosenDevicesAndCanBeSet) {
    PrivateSoundServer sound({QStringLiteral("own")});
    ASSERT_TRUE(sound.start());
    ASSERT_EQ(sound.sink_percent(QStringLiteral("own")), 100);
    RunningProgram player(folder.player(), {}, sound.environment());
    ASSERT_TRUE(wait_for([] { return ask({QStringLiteral("status")}).has_value(); }))
        << player.log().toStdString();
    EXPECT_EQ(playerctl({QStringLiteral("volume")}).toDouble(), 1.0);

    ASSERT_TRUE(ask({QStringLiteral("volume"), QStringLiteral("0.4")}));
    EXPECT_TRUE(wait_for([&] { return sound.sink_percent(QStringLiteral("own")) == 40; }));
    EXPECT_NEAR(playerctl({QStringLiteral("volume")}).toDouble(), 0.4, 0.001);

    player.terminate();
    ASSERT_TRUE(player.wait_for_exit());
    EXPECT_EQ(sound.sink_percent(QStringLiteral("own")), 100);
}

} // namespace
} // namespace qub::test
