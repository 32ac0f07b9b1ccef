/*
 * Tests the Mixer against sinks that OwnSink creates on the sound server, together with
 * device_menu, which turns device names into menu captions. A handle comes from mixer_open with a
 * device index, a line id from mixer_list_devices on that handle, and the volume calls take both.
 * Sinks are created before a Mixer lists devices, so the new sinks appear in its list. Further
 * tests cover a sink that disappears, a missing server and a server that accepts connections but
 * never answers.
 */
#include "pulse_sink.h"
#include "system/device_menu.h"
#include "system/mixer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using qub::Mixer;
using qub::test::device_of;
using qub::test::OwnSink;

// Holds the result of mixer_open together with the id of the device's single speaker line.
struct OpenSink {
    qub::MixerOpened opened;
    quint32 line = 0;
};

OpenSink open_sink(Mixer& mixer, const OwnSink& sink) {
    const int device = device_of(mixer, sink.name());
    EXPECT_GE(device, 0) << "the mixer does not offer " << sink.name().toStdString();
    const auto opened = mixer.mixer_open(device);
    EXPECT_TRUE(opened);
    if (!opened)
        return {};
    const qub::MixerDevices devices =
        mixer.mixer_list_devices(opened->handle, qub::kSpeakersComponent,
                                 opened->highest_destination);
    EXPECT_EQ(devices.lines.size(), 1u);
    return {*opened, devices.lines.empty() ? 0u : devices.lines[0].id};
}

// Each case lists the indexes that keep a caption; names stay unchanged at those indexes even
// where the caption drops "(WDM)".
TEST(DeviceMenu, CaptionsSkipNamelessDevicesAndWdmTwins) {
    struct Case {
        QStringList names;
        std::vector<std::pair<int, QString>> entries; // shown entries and their captions
    };
    const std::vector<Case> cases = {
        {{"Card", "Card(WDM)"}, {{0, "デバイス0：Card"}}},
        {{"Card(WDM)", "Card"}, {{0, "デバイス0：Card"}, {1, "デバイス1：Card"}}},
        {{"", "Card"}, {{1, "デバイス1：Card"}}},
        {{"A", "", "A(WDM)"}, {{0, "デバイス0：A"}, {2, "デバイス2：A"}}},
        // Only the entry just before counts, and a skipped entry keeps no name.
        {{"A", "A(WDM)", "A(WDM)"}, {{0, "デバイス0：A"}, {2, "デバイス2：A"}}},
        {{"(WDM)Sound (WDM)"}, {{0, "デバイス0：Sound "}}},
        {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         {{0, "デバイス0：0"}, {1, "デバイス1：1"}, {2, "デバイス2：2"}, {3, "デバイス3：3"},
          {4, "デバイス4：4"}, {5, "デバイス5：5"}, {6, "デバイス6：6"}, {7, "デバイス7：7"},
          {8, "デバイス8：8"}, {9, "デバイス9：9"}}},
    };
    for (const Case& c : cases) {
        const qub::DeviceMenu menu = qub::device_menu(c.names);
        std::vector<std::pair<int, QString>> shown;
        // Scans every caption slot up to kMixerDeviceLimit; an empty caption means no menu entry.
        for (int i = 0; i < qub::kMixerDeviceLimit; ++i) {
            if (!menu.captions[static_cast<std::size_t>(i)].isEmpty())
                shown.emplace_back(i, menu.captions[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(shown, c.entries) << c.names.join(u'|').toStdString();
        for (const auto& [index, caption] : c.entries)
            EXPECT_EQ(menu.names[static_cast<std::size_t>(index)], c.names[index]);
    }
}

// Device indexes follow the server's sink order, beginning with the sinks the test run provides.
TEST(Mixer, DevicesAreTheServersSinksInItsOrder) {
    OwnSink mine("QUBmp-Mixer-Test");
    ASSERT_TRUE(mine.loaded());
    Mixer mixer;
    const auto opened = mixer.mixer_open(0);
    ASSERT_TRUE(opened);
    // Device 0 is the test run's null sink.
    EXPECT_EQ(opened->device_id, "qub_null");
    const qub::MixerDevices devices =
        mixer.mixer_list_devices(opened->handle, qub::kSpeakersComponent,
                                 opened->highest_destination);
    // The test run's sinks come first: a name, its "(WDM)" twin, and one without a name.
    ASSERT_GE(devices.names.size(), 4);
    EXPECT_EQ(devices.names.mid(0, 3), (QStringList{"QUBmp-Null", "QUBmp-Null(WDM)", ""}));
    const int mine_at = device_of(mixer, mine.name());
    ASSERT_GE(mine_at, 3);
    EXPECT_EQ(devices.names[mine_at], "QUBmp-Mixer-Test");

    const qub::DeviceMenu menu = qub::device_menu(devices.names);
    EXPECT_EQ(menu.captions[0], "デバイス0：QUBmp-Null");
    EXPECT_EQ(menu.captions[1], "");
    EXPECT_EQ(menu.captions[2], "");
    EXPECT_EQ(menu.captions[static_cast<std::size_t>(mine_at)],
              QStringLiteral("デバイス%1：QUBmp-Mixer-Test").arg(mine_at));
    // Indexes above highest_destination or below zero open nothing.
    EXPECT_FALSE(mixer.mixer_open(opened->highest_destination + 1));
    EXPECT_FALSE(mixer.mixer_open(-1));
}

TEST(Mixer, VolumeIsSetOnTheSinkAndReadBack) {
    OwnSink mine("Own");
    ASSERT_TRUE(mine.loaded());
    Mixer mixer;
    const OpenSink open = open_sink(mixer, mine);
    const auto control = mixer.mixer_find_volume(open.opened.handle, open.line);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->minimum, 0);
    EXPECT_EQ(control->maximum, 65535);

    struct Step {
        int value;
        int raw; // what the server holds on each channel
    };
    // The mixer scale runs from 0 to 65535, and the server stores 32768 as 32769 and 65535 as
    // 65536, while 0 and 6554 stay the same; each value reads back exactly.
    for (const Step step : {Step{32768, 32769}, Step{0, 0}, Step{65535, 65536}, Step{6554, 6554}}) {
        ASSERT_TRUE(mixer.mixer_set_volume(open.opened.handle, open.line, step.value));
        EXPECT_EQ(mine.volumes(), (std::vector<int>{step.raw, step.raw})) << step.value;
        const auto reading = mixer.mixer_get_volume(open.opened.handle, open.line);
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->value, step.value);
    }
    // Outside the control's range nothing is written.
    EXPECT_FALSE(mixer.mixer_set_volume(open.opened.handle, open.line, 65536));
    EXPECT_FALSE(mixer.mixer_set_volume(open.opened.handle, open.line, -1));
    EXPECT_EQ(mine.volumes(), (std::vector<int>{6554, 6554}));
    // A line that is not the open device's is refused.
    EXPECT_FALSE(mixer.mixer_set_volume(open.opened.handle, open.line + 1000, 100));
}

TEST(Mixer, SettingKeepsTheBalanceAndRestoreGivesBackEveryChannel) {
    OwnSink mine("Balance");
    ASSERT_TRUE(mine.loaded());
    // A stereo sink with unequal channels shows how set and restore handle balance.
    mine.set_volumes({"19661", "39322"}); // 30 % left, 60 % right
    Mixer mixer;
    const OpenSink open = open_sink(mixer, mine);
    const auto before = mixer.mixer_get_volume(open.opened.handle, open.line);
    ASSERT_TRUE(before);
    // A reading reports the loudest channel on the mixer scale: the raw 39322 reads as 39321.
    EXPECT_EQ(before->value, 39321); // the loudest channel

    ASSERT_TRUE(mixer.mixer_set_volume(open.opened.handle, open.line, 65535));
    // Setting the top value scales both channels and keeps their ratio: the right channel goes to
    // 65536 and the left to 32768, half of it.
    EXPECT_EQ(mine.volumes(), (std::vector<int>{32768, 65536}));
    ASSERT_TRUE(mixer.mixer_set_volume(open.opened.handle, open.line, 0));
    // Restoring takes the earlier reading, not a single value, so each channel gets back its own
    // raw volume.
    ASSERT_TRUE(mixer.mixer_restore_volume(open.opened.handle, open.line, *before));
    EXPECT_EQ(mine.volumes(), (std::vector<int>{19661, 39322}));
}

TEST(Mixer, ASinkThatVanishesFailsItsHandleOnly) {
    auto mine = std::make_unique<OwnSink>("Leaving");
    ASSERT_TRUE(mine->loaded());
    Mixer mixer;
    const OpenSink open = open_sink(mixer, *mine);
    // Once the sink is unloaded, every call on its handle fails and listing its lines finds none.
    mine->unload();
    EXPECT_FALSE(mixer.mixer_get_volume(open.opened.handle, open.line));
    EXPECT_FALSE(mixer.mixer_set_volume(open.opened.handle, open.line, 1000));
    const qub::MixerDevices devices =
        mixer.mixer_list_devices(open.opened.handle, qub::kSpeakersComponent, 9);
    EXPECT_TRUE(devices.lines.empty());
    EXPECT_FALSE(devices.names.contains("Leaving"));
    // The other devices work on.
    const auto first = mixer.mixer_open(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->device_id, "qub_null");
    mixer.mixer_close(first->handle);
    // A closed handle can no longer read any volume.
    EXPECT_FALSE(mixer.mixer_get_volume(first->handle, 0));
}

TEST(Mixer, WithoutASoundServerEveryOpenFails) {
    Mixer mixer(std::chrono::milliseconds(500), "unix:/nonexistent/qub-no-server");
    EXPECT_FALSE(mixer.mixer_open(0));
    // The second open fails just like the first.
    EXPECT_FALSE(mixer.mixer_open(0));
    EXPECT_TRUE(mixer.mixer_list_devices(1, qub::kSpeakersComponent, 9).lines.empty());
}

// A server that takes the connection and never answers: every call gives up after its time-out.
TEST(Mixer, AServerThatNeverAnswersFailsInsteadOfHanging) {
    // A listening socket that is never accepted from: connections wait in the backlog of 4 and get
    // no answer.
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("native").toUtf8();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zero-filled, so a path shorter than sun_path stays NUL-terminated after the
    // copy.
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    // With a 200 ms time-out, each open fails once that time has passed.
    Mixer mixer(std::chrono::milliseconds(200), "unix:" + QString::fromUtf8(path));
    EXPECT_FALSE(mixer.mixer_open(0));
    EXPECT_FALSE(mixer.mixer_open(0));
    ::close(listener);
}

} // namespace
