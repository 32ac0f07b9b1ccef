#include "pulse_sink.h"
#include "system/volume_controls.h"
#include "tests/support/stepping_time.h"
#include "tests/support/system_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using qub::test::MessageRecorder;
using qub::test::OwnSink;

// What the dialog's volume controls would show.
struct ShownVolume : qub::VolumeView {
    void show_volume(int min, int max, int v) override {
        minimum = min;
        maximum = max;
        value = v;
    }
    void set_volume_enabled(bool on) override { enabled = on; }
    void show_percentage(const QString& text) override { percentage = text; }
    void show_device_menu(const qub::DeviceMenu& shown) override { menu = shown; }
    void show_device_caption(const QString& text) override { caption = text; }
    void show_device_name(const QString& text) override { name = text; }

    int minimum = -1, maximum = -1, value = -1;
    bool enabled = true;
    QString percentage, caption, name;
    qub::DeviceMenu menu;
};

// Where the sound was sent, in order ("" for the server's default device).
struct RecordingOutput : qub::SoundOutputPort {
    void play_on(const QString& device_name) override { devices << device_name; }
    QStringList devices;
};

class VolumeControlsTest : public ::testing::Test {
protected:
    explicit VolumeControlsTest(const QString& server = {})
        : mixer(std::chrono::milliseconds(500), server),
          controls(mixer, state.options, view, program, standard, output, time) {}

    qub::Mixer mixer;
    qub::PlayerState state;
    ShownVolume view;
    MessageRecorder program;  // the program's own message box
    MessageRecorder standard; // the desktop's standard box
    RecordingOutput output;
    qub::test::SteppingTime time;
    qub::VolumeControls controls;
};

TEST_F(VolumeControlsTest, OpeningShowsTheChosenDevicesVolumeAndTheMenu) {
    OwnSink mine("Own Speakers");
    ASSERT_TRUE(mine.loaded());
    mine.set_volumes({"32768"});
    state.options.mixer_device_index = qub::test::device_of(mixer, mine.name());
    ASSERT_GE(state.options.mixer_device_index, 3);
    controls.start_up();
    controls.prepare();

    EXPECT_EQ(view.minimum, 0);
    EXPECT_EQ(view.maximum, 65535);
    EXPECT_EQ(view.value, 32768);
    EXPECT_TRUE(view.enabled);
    EXPECT_EQ(view.percentage, "50");
    const QString caption =
        QStringLiteral("デバイス%1：Own Speakers").arg(state.options.mixer_device_index);
    EXPECT_EQ(view.caption, caption);
    EXPECT_EQ(view.name, "現在選択されているオーディオデバイス：　Own Speakers");
    EXPECT_EQ(view.menu.captions[0], "デバイス0：QUBmp-Null");
    EXPECT_EQ(view.menu.captions[1], ""); // the "(WDM)" twin of device 0
    EXPECT_EQ(view.menu.captions[2], ""); // no name
    EXPECT_EQ(view.menu.captions[static_cast<std::size_t>(state.options.mixer_device_index)],
              caption);
    EXPECT_TRUE(controls.is_open());
    EXPECT_EQ(output.devices.value(0), mine.name()) << "the sound plays on the chosen device";
    EXPECT_EQ(state.options.audio_device, mine.name()) << "kept by its name from now on";
    EXPECT_TRUE(program.shown.empty());
    EXPECT_TRUE(standard.shown.empty());
}

TEST_F(VolumeControlsTest, TheSliderSetsTheDeviceAndExitGivesBackWhatItHad) {
    OwnSink moved("Moved");
    OwnSink untouched("Untouched");
    ASSERT_TRUE(moved.loaded() && untouched.loaded());
    moved.set_volumes({"30000", "45000"});
    state.options.mixer_device_index = qub::test::device_of(mixer, moved.name());
    controls.start_up();
    controls.prepare();

    controls.slider_moved(32768);
    EXPECT_EQ(moved.volumes(), (std::vector<int>{21846, 32769}));
    EXPECT_EQ(view.percentage, "50");
    controls.slider_moved(65535);
    EXPECT_EQ(moved.volumes(), (std::vector<int>{43690, 65536}));
    EXPECT_EQ(view.percentage, "100");

    // A volume changed elsewhere during the run is left as it is at exit.
    untouched.set_volumes({"1000"});
    controls.restore_volumes();
    controls.close();
    EXPECT_EQ(moved.volumes(), (std::vector<int>{30000, 45000}));
    EXPECT_EQ(untouched.volumes(), (std::vector<int>{1000, 1000}));
    EXPECT_TRUE(program.shown.empty());
    EXPECT_TRUE(standard.shown.empty());
}

// The user turned the device up in the desktop after the player last set it: quitting leaves it
// as the user left it.
TEST_F(VolumeControlsTest, AVolumeChangedFromOutsideSinceThePlayerSetItSurvivesQuit) {
    OwnSink mine("Desk");
    ASSERT_TRUE(mine.loaded());
    mine.set_volumes({"9830"}); // 15 %
    state.options.mixer_device_index = qub::test::device_of(mixer, mine.name());
    controls.start_up();
    controls.prepare();
    controls.slider_moved(13107); // 20 %
    mine.set_volumes({"39322"});  // 60 %, from the desktop
    controls.restore_volumes();
    EXPECT_EQ(mine.volumes(), (std::vector<int>{39322, 39322}));
}

// What the desktop shows as 60 % the slider shows as 60, not 59; 72 % as 72.
TEST(VolumePercent, RoundsToTheNearestPercentAsTheDesktopDoes) {
    const struct {
        int server; // pactl's raw volume, 65536 full
        int percent;
    } cases[] = {{39322, 60}, {47186, 72}, {65536, 100}, {0, 0}, {328, 1}, {327, 0}};
    for (const auto& c : cases) {
        const int scale = int(std::lround(c.server * 65535.0 / 65536.0));
        EXPECT_EQ(qub::volume_percent(scale), c.percent) << c.server;
    }
}

TEST_F(VolumeControlsTest, ADeviceChosenInTheMenuTakesTheSoundAndTheSliderAtOnce) {
    OwnSink first("First");
    OwnSink second("Second");
    ASSERT_TRUE(first.loaded() && second.loaded());
    state.options.mixer_device_index = qub::test::device_of(mixer, first.name());
    controls.start_up();
    controls.prepare();
    const int other = qub::test::device_of(mixer, second.name());
    controls.choose_device(other);
    EXPECT_EQ(view.caption, QStringLiteral("デバイス%1：Second").arg(other));
    EXPECT_EQ(state.options.mixer_device_index, other);
    EXPECT_EQ(state.options.audio_device, second.name());
    EXPECT_EQ(output.devices.last(), second.name());

    controls.slider_moved(0); // no OK, no second opening of the dialog
    EXPECT_EQ(second.volumes(), (std::vector<int>{0, 0}));
    EXPECT_EQ(first.volumes(), (std::vector<int>{65536, 65536}));
    controls.restore_volumes();
    EXPECT_EQ(second.volumes(), (std::vector<int>{65536, 65536}));
}

TEST_F(VolumeControlsTest, ARefusedVolumeSaysSo) {
    auto mine = std::make_unique<OwnSink>("Leaving");
    ASSERT_TRUE(mine->loaded());
    state.options.mixer_device_index = qub::test::device_of(mixer, mine->name());
    controls.start_up();
    controls.prepare();
    mine->unload();
    controls.slider_moved(1000);
    ASSERT_EQ(standard.shown.size(), 1u);
    EXPECT_EQ(standard.shown[0].text, "ボリュームを設定できませんでした。");
    EXPECT_EQ(standard.shown[0].title, "エラー");
    EXPECT_EQ(standard.shown[0].style, 48);
}

class NoServer : public VolumeControlsTest {
protected:
    NoServer() : VolumeControlsTest(QStringLiteral("unix:/nonexistent/qub-no-server")) {}
};

// Whichever step meets the missing server first says so, in its own words and box; every later
// step is quiet and the controls stay dark.
TEST_F(NoServer, TheFirstFailureSaysSoOnceAndTheControlsGoDark) {
    const QString chosen = "選択されたミキサーデバイスを取得できませんでした。";
    const QString any = "ミキサーデバイスを取得できませんでした。\r\n"
                        "音量の設定が出来なくなりますが、動作には問題ありません。";
    struct Case {
        const char* first_step;
        bool program_box;
        QString text;
    };
    const std::vector<Case> cases = {
        {"start_up", true, chosen}, {"prepare", true, chosen}, {"reopen", false, any}};
    for (const Case& c : cases) {
        qub::PlayerState fresh;
        fresh.options.mixer_device_index = 3;
        ShownVolume shown;
        MessageRecorder own, desktop;
        RecordingOutput sound;
        qub::VolumeControls run(mixer, fresh.options, shown, own, desktop, sound, time);
        const std::string step = c.first_step;
        if (step == "start_up") {
            run.start_up();
            EXPECT_TRUE(own.shown.empty()) << "nothing is said before the main window shows";
            run.tell_start_up_problem();
        } else if (step == "prepare")
            run.prepare();
        else
            run.reopen();
        run.prepare();
        run.reopen();
        run.restore_volumes();

        const auto& said = c.program_box ? own.shown : desktop.shown;
        ASSERT_EQ(said.size(), 1u) << step;
        EXPECT_EQ(said[0].text, c.text) << step;
        EXPECT_EQ(said[0].title, "エラー");
        EXPECT_EQ(said[0].style, 48);
        EXPECT_TRUE((c.program_box ? desktop : own).shown.empty()) << step;
        EXPECT_TRUE(run.error_shown());
        EXPECT_FALSE(shown.enabled);
        EXPECT_EQ(shown.value, 0);
        EXPECT_EQ(shown.percentage, "0");
        EXPECT_EQ(fresh.options.mixer_device_index, 3) << "an absence changes no choice";
    }
}

// The chosen device is kept by its name: a sink gone is said once, the sound plays on the
// server's default device meanwhile, and goes back to the chosen one when it returns. Neither
// the name nor the number of the choice change.
TEST_F(VolumeControlsTest, AMissingDeviceIsSaidOnceAndTheSoundComesBackToItWhenItReturns) {
    OwnSink chosen("Chosen");
    ASSERT_TRUE(chosen.loaded());
    state.options.audio_device = chosen.name();
    state.options.mixer_device_index = 7; // another device's number since, from an older run
    chosen.unload();
    controls.start_up();
    EXPECT_EQ(output.devices, QStringList{""});
    EXPECT_TRUE(program.shown.empty());
    controls.tell_start_up_problem();
    ASSERT_EQ(program.shown.size(), 1u);
    EXPECT_TRUE(program.shown[0].text.contains(chosen.name()));
    controls.prepare(); // still missing: not said again
    EXPECT_EQ(program.shown.size(), 1u);
    EXPECT_EQ(state.options.audio_device, chosen.name());
    EXPECT_EQ(state.options.mixer_device_index, 7);

    chosen.load();
    time.advance(qub::VolumeControls::kLookAgainMs);
    EXPECT_EQ(output.devices.last(), chosen.name());
    EXPECT_EQ(state.options.mixer_device_index, qub::test::device_of(mixer, chosen.name()));
    EXPECT_EQ(program.shown.size(), 1u);
}

} // namespace
