// Where the whole player's sound goes, as heard: the player in this process on a PulseAudio
// daemon of the test's own with two null sinks, each recorded from its monitor, so the daemon
// can be killed and its sinks pulled out without touching other suites. Message boxes are read
// and closed as they come.
#include "app/application.h"
#include "skin/face_value.h"
#include "tests/support/box_closer.h"
#include "tests/support/event_loop.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/program_folder.h"
#include "tests/support/sound_recorder.h"
#include "tests/support/wav_file.h"

#include <QAction>
#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

namespace qub::test {
namespace {

constexpr int kSongMs = 20000;

class SoundOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start()) << "no sound server of our own";
        song = folder.file(QStringLiteral("song.wav"));
        ASSERT_TRUE(write_tone_wav(song, kSongMs, 0));
        start_player(server.address());
    }

    void start_player(const QString& server_address) {
        previous_sink_ = qgetenv("PULSE_SINK");
        qunsetenv("PULSE_SINK");
        qputenv("PULSE_SERVER", server_address.toUtf8());
        player =
            std::make_unique<Application>(folder.path(), CommandLine{}, real_player_services());
        ASSERT_TRUE(player->start());
    }

    void TearDown() override {
        player.reset();
        qunsetenv("PULSE_SERVER");
        if (!previous_sink_.isNull())
            qputenv("PULSE_SINK", previous_sink_);
    }

    void play(const QString& file) {
        player->playlist_window().store().set_lists({file});
        player->mailbox().post(QStringLiteral("6"));
        ASSERT_TRUE(wait_for(
            [this] { return player->state().playback.play_state == PlayState::Playing; }));
    }

    QString said() const { return player->main_window().speech()->text(); }

    // Chooses the sink from the options dialog's device menu.
    void choose(const QString& sink) {
        OptionsDialog& dialog = player->options_dialog();
        dialog.open_dialog();
        for (int i = 0; i < kMixerDeviceLimit; ++i) {
            auto* entry = dialog.findChild<QAction*>(QStringLiteral("device(%1)").arg(i));
            if (entry && entry->isVisible() && entry->text().contains(sink)) {
                entry->trigger();
                return;
            }
        }
        FAIL() << "no device menu entry for " << sink.toStdString();
    }

    PrivateSoundServer server{{QStringLiteral("qub_first"), QStringLiteral("qub_second")}};
    QString song;
    ProgramFolder folder;
    BoxCloser boxes;
    std::unique_ptr<Application> player;

private:
    QByteArray previous_sink_;
};

// Sound heard on the recording after t, for at least ms.
bool heard_for(const MonitorRecording& recording, qint64 t, qint64 ms) {
    qint64 total = 0;
    for (const SoundStretch& s : recording.sounds())
        total += std::max<qint64>(0, s.end_ms - std::max(s.start_ms, t));
    return total >= ms;
}

TEST_F(SoundOutput, TheChosenDeviceTakesTheSoundAndTheSliderAtOnce) {
    MonitorRecording first(QStringLiteral("qub_first"), server.address());
    MonitorRecording second(QStringLiteral("qub_second"), server.address());
    ASSERT_TRUE(first.problem().isEmpty() && second.problem().isEmpty());
    // Nothing chosen yet: the server's default device plays, and the dialog shows its volume
    // as the desktop does.
    server.pactl({"set-sink-volume", "qub_first", "60%"});
    ASSERT_EQ(server.sink_percent(QStringLiteral("qub_first")), 60);
    play(song);
    ASSERT_TRUE(wait_for([&] { return heard_for(first, 0, 500); })) << "nothing on the default";
    player->options_dialog().open_dialog();
    EXPECT_EQ(player->options_dialog().findChild<QLabel*>("volume_percent")->text(), "60");

    const qint64 chosen_on_first = first.recorded_ms();
    const qint64 chosen_on_second = second.recorded_ms();
    choose(QStringLiteral("qub_second"));
    EXPECT_EQ(player->state().options.audio_device, "qub_second");
    ASSERT_TRUE(wait_for([&] { return heard_for(second, chosen_on_second, 1500); }))
        << "the chosen device stays silent";
    // The stream moved: what the default device heard after the choice is its last moment.
    EXPECT_FALSE(heard_for(first, chosen_on_first + 500, 5)) << "still heard on the default";

    // The slider drives the chosen device from the moment it is chosen.
    auto* slider = player->options_dialog().findChild<QSlider*>(QStringLiteral("volume"));
    ASSERT_NE(slider, nullptr);
    slider->setValue(slider->maximum() * 3 / 10);
    EXPECT_EQ(server.sink_percent(QStringLiteral("qub_second")), 30);
    EXPECT_EQ(server.sink_percent(QStringLiteral("qub_first")), 60);
    EXPECT_TRUE(boxes.said.isEmpty()) << boxes.said.join(u'\n').toStdString();
}

TEST_F(SoundOutput, AChosenDeviceThatGoesIsSaidOnceAndTheSoundFollowsItBack) {
    play(song);
    choose(QStringLiteral("qub_second"));
    player->options_dialog().ok();
    auto first = std::make_unique<MonitorRecording>(QStringLiteral("qub_first"), server.address());
    ASSERT_TRUE(server.remove_sink(QStringLiteral("qub_second")));
    ASSERT_TRUE(wait_for([&] { return heard_for(*first, 0, 500); }))
        << "the default device does not take over";
    ASSERT_TRUE(wait_for([&] { return !boxes.said.isEmpty(); }));
    EXPECT_TRUE(boxes.said[0].startsWith(u"選択されたオーディオデバイス「qub_second」が見つかりません。"))
        << boxes.said[0].toStdString();

    ASSERT_TRUE(server.add_sink(QStringLiteral("qub_second")));
    MonitorRecording second(QStringLiteral("qub_second"), server.address());
    ASSERT_TRUE(wait_for([&] { return heard_for(second, 0, 500); }))
        << "the sound does not come back to the chosen device";
    EXPECT_EQ(boxes.said.size(), 1) << boxes.said.join(u'\n').toStdString();
    EXPECT_EQ(player->state().options.audio_device, "qub_second") << "the choice is kept";
}

TEST_F(SoundOutput, ASoundServerThatDiesMidTrackIsNotTheEndOfTheTrack) {
    auto before = std::make_unique<MonitorRecording>(QStringLiteral("qub_first"), server.address());
    play(song);
    ASSERT_TRUE(wait_for([&] { return heard_for(*before, 0, 4000); }, 20000));
    server.kill();
    // Heard up to the kill: where the track was.
    qint64 heard = 0;
    for (const SoundStretch& s : before->sounds())
        heard += s.length_ms();
    before.reset();

    ASSERT_TRUE(wait_for([&] { return said().contains(u"音が出なくなっちゃった"); }))
        << said().toStdString();
    EXPECT_EQ(player->state().playback.play_state, PlayState::Paused);
    // The skin's error face runs.
    const FaceValue error_face = parse_face_value(player->state().skin.event_faces[kEventError]);
    ASSERT_TRUE(error_face.sequence.has_value());
    EXPECT_TRUE(player->core().face().event_face_running());
    EXPECT_EQ(player->core().face().animation_sequence(), *error_face.sequence);
    // Menus and the playlist stay usable while the server is away.
    EXPECT_TRUE(player->menus().play_pause->isEnabled());

    ASSERT_TRUE(server.start()) << "the server does not start again";
    MonitorRecording after(QStringLiteral("qub_first"), server.address());
    const qint64 back_at = after.recorded_ms();
    player->mailbox().post(QStringLiteral("MCI_PLAY"));
    ASSERT_TRUE(wait_for([&] { return after.sound_after(back_at); }, 10000)) << "Play is silent";
    EXPECT_LT(after.sounds().front().start_ms - back_at, 2000);
    // From the kept position to the end of the song.
    ASSERT_TRUE(wait_for(
        [&] { return player->state().playback.play_state != PlayState::Playing; }, kSongMs));
    let_run(300);
    qint64 rest = 0;
    for (const SoundStretch& s : after.sounds())
        rest += s.length_ms();
    EXPECT_NEAR(double(heard + rest), double(kSongMs), 1000.0)
        << "heard " << heard << " ms before the loss and " << rest << " ms after";
}

} // namespace
} // namespace qub::test
