/*
 * Checks the reader and writer of the 39-line config.ini and of the keyed options.ini. read_bytes
 * writes the given bytes to a temporary config.ini and routes the OptionChanges signals into the
 * same RecordingWindows log that receives the reader's window requests. It then calls
 * read_settings, so each test can check the returned Settings, the PlayerState and RepeatControls
 * it filled, and the order of every side effect. The writing tests pair save_settings or
 * encode_settings with a fresh read, and use FileSizeLimit to make a write fail. kEnv gives the
 * install folder and the screen size in twips.
 */
#include "app/settings/options_file.h"
#include "app/settings/settings_reader.h"
#include "common/file_io.h"
#include "common/text_codec.h"
#include "common/text_util.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/no_settings_windows.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qub::Settings;

// 1920 × 1080 pixels at 15 twips per pixel.
const qub::SettingsEnvironment kEnv{QStringLiteral("/opt/qub"), 28800, 16200};

// A complete file in which every value differs from its default.
QStringList full_lines() {
    return {
        QStringLiteral("/opt/qub/skin/rumi/rumi.qsf"),
        QStringLiteral("1500"),
        QStringLiteral("-300"),
        QStringLiteral("2000"),
        QStringLiteral("2100"),
        QStringLiteral("7200"),
        QStringLiteral("1234.5"),
        QStringLiteral("-17.25"),
        QStringLiteral("rumi.qsf"),
        QStringLiteral("/home/u/音楽/曲.mp3"),
        QStringLiteral("曲.mp3"),
        // 12 to 21
        QStringLiteral("1"),
        QStringLiteral("1"),
        QStringLiteral("1"),
        QStringLiteral("1"),
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("1"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("1"),
        // 22 to 27
        QStringLiteral("1"),
        QStringLiteral("1"),
        QStringLiteral("173"),
        QStringLiteral("2"),
        QStringLiteral("1"),
        QStringLiteral("1"),
        // 28 to 39
        QStringLiteral("1"),
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("1"),
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("1"),
    };
}

// Joins with CRLF and encodes as code page 932, the form the byte comparisons below expect
// save_settings to write.
QByteArray file_bytes(const QStringList& lines) {
    return qub::encode_cp932(qub::join_crlf(lines));
}

// Records what the reader asked of the windows and which reacting options it changed, in order.
class RecordingWindows final : public qub::SettingsPort {
public:
    // Holds one entry per request or signal: the name, then each value, with bools as 0 or 1.
    std::vector<std::string> calls;
    // Holds the Settings given to place_windows, which read_bytes compares with what read_settings
    // returns.
    Settings placed;

    void place_start_windows() override { add("start windows"); }
    void hide_main_window() override { add("main hidden"); }
    void set_association_box(int index, bool on) override { add("association", index, on); }
    void place_windows(const Settings& s) override {
        placed = s;
        add("place windows");
    }
    // Left empty because these tests record only the reading side.
    void store_places(Settings&) const override {}

    // A fold expression appends each value after a blank through std::to_string, so
    // add("association", 3, false) records "association 3 0".
    template <typename... T> void add(const char* what, T... values) {
        std::string call = what;
        ((call += ' ' + std::to_string(values)), ...);
        calls.push_back(call);
    }
};

// state must stay declared before changes and repeat, which are built from references into it.
// ReadResult is kept behind a unique_ptr so those references, and the lambdas that capture it,
// stay valid after read_bytes returns.
struct ReadResult {
    Settings settings;
    qub::PlayerState state;
    qub::OptionChanges changes{state.options};
    qub::RepeatControls repeat{state.playback};
    RecordingWindows windows;
};

// Reads bytes as config.ini (nullopt: no file).
std::unique_ptr<ReadResult> read_bytes(const std::optional<QByteArray>& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    // For nullopt nothing is written, so the reader meets a missing file.
    if (bytes && !qub::write_file_atomic(path, *bytes))
        ADD_FAILURE() << "could not write the test file";
    auto r = std::make_unique<ReadResult>();
    // A nonzero starting repeat index makes a reset to 0 by the reader visible.
    r->state.playback.repeat_index = 2;
    ReadResult& read = *r;
    // Routed into the same log as the window requests, so the expected order interleaves option
    // reactions with window calls.
    QObject::connect(&r->changes, &qub::OptionChanges::always_on_top_changed,
                     [&read](bool on) { read.windows.add("on top", on); });
    QObject::connect(&r->changes, &qub::OptionChanges::smoothing_changed,
                     [&read](bool on) { read.windows.add("smoothing", on); });
    r->settings = qub::read_settings(path, kEnv, {r->state, r->changes, r->repeat}, r->windows);
    // Checked on every read, faulty ones included.
    EXPECT_EQ(r->windows.placed, r->settings) << "windows are placed where the settings say";
    return r;
}

TEST(Settings, DefaultsAreTheDesignedStatesAndAThirdOfTheScreen) {
    const Settings d = qub::default_settings(kEnv);
    EXPECT_EQ(d.skin_file_path, QStringLiteral("/opt/qub/skin/default/default.qsf"));
    EXPECT_EQ(d.skin_file_name, QStringLiteral("default.qsf"));
    // These are a third of kEnv's 28800 by 16200 twips: 9600 and 5400.
    EXPECT_EQ(d.main_left, 9600);
    EXPECT_EQ(d.main_top, 5400);
    EXPECT_EQ(d.playlist_left, 9600);
    EXPECT_EQ(d.playlist_top, 5400);
    EXPECT_EQ(d.playlist_width, 7095);
    EXPECT_EQ(d.option_left, 9600.0f);
    EXPECT_EQ(d.option_top, 5400.0f);
    EXPECT_EQ(d.current_file, QString());
    const std::vector<int> values(d.values.begin(), d.values.end());
    const std::vector<int> expected = {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 150, 0,
                                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0};
    EXPECT_EQ(values, expected);
}

TEST(Settings, EachLineReachesItsPlaceInTheStartUpOrder) {
    const auto r = read_bytes(file_bytes(full_lines()));
    const std::vector<std::string> expected = {
        "smoothing 0",     "start windows",   "on top 1",         "main hidden",
        "association 0 1", "association 1 0", "association 2 1",  "association 3 0",
        "association 4 0", "association 5 1", "association 6 1",  "association 7 0",
        "association 8 1", "association 9 0", "association 10 1", "association 11 1",
        "place windows"};
    EXPECT_EQ(r->windows.calls, expected);

    const Settings& s = r->settings;
    EXPECT_EQ(s.main_left, 1500);
    EXPECT_EQ(s.main_top, -300);
    EXPECT_EQ(s.playlist_left, 2000);
    EXPECT_EQ(s.playlist_top, 2100);
    EXPECT_EQ(s.playlist_width, 7200);
    EXPECT_EQ(s.option_left, 1234.5f);
    EXPECT_EQ(s.option_top, -17.25f);
    EXPECT_EQ(s.value(qub::kKaraokeSpeedLine), 173);

    const qub::PlayerState& st = r->state;
    EXPECT_EQ(st.skin.file_path, QStringLiteral("/opt/qub/skin/rumi/rumi.qsf"));
    EXPECT_EQ(st.skin.file_name, QStringLiteral("rumi.qsf"));
    EXPECT_EQ(st.playback.current_file, QStringLiteral("/home/u/音楽/曲.mp3"));
    EXPECT_EQ(st.playback.current_file_name, QStringLiteral("曲.mp3"));
    const qub::OptionState& o = st.options;
    EXPECT_TRUE(o.always_on_top);
    EXPECT_TRUE(o.auto_play);
    EXPECT_TRUE(o.text_at_once);
    EXPECT_FALSE(o.keep_aspect);
    EXPECT_TRUE(o.shaping.main_off && o.shaping.movie_off);
    EXPECT_TRUE(o.shaping_chosen.main_off && o.shaping_chosen.movie_off);
    EXPECT_FALSE(o.extension_filter);
    EXPECT_FALSE(o.smoothing);
    EXPECT_TRUE(o.karaoke_off);
    EXPECT_EQ(o.karaoke_speed, 173);
    EXPECT_TRUE(r->repeat.repeat_on());
    EXPECT_FALSE(r->repeat.one_selected());
    EXPECT_EQ(st.playback.repeat_index, int(qub::RepeatMode::AllTracks));
    EXPECT_EQ(o.mixer_device_index, 2);
    EXPECT_TRUE(o.twelve_hour_clock);
    EXPECT_TRUE(o.japanese_weekdays);
    EXPECT_EQ(o.media_associations, (std::array<bool, 9>{1, 0, 1, 0, 0, 1, 1, 0, 1}));
    EXPECT_EQ(o.system_associations, (std::array<bool, 3>{0, 1, 1}));
    // The loading flag ends false once reading is done.
    EXPECT_FALSE(o.association_loading);
}

TEST(Settings, WriteThenReadKeepsAll39LinesAndRecomputesLine11) {
    QStringList lines = full_lines();
    lines[10] = QStringLiteral("stale name.mp3");
    const auto r = read_bytes(file_bytes(lines));
    EXPECT_EQ(r->state.playback.current_file_name, QStringLiteral("stale name.mp3"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    Settings model = r->settings;
    ASSERT_TRUE(
        qub::save_settings(path, model, r->state, r->repeat, qub::test::NoSettingsWindows()));
    EXPECT_EQ(qub::read_file_bytes(path).value(), file_bytes(full_lines()));

    // A second round gives the same file again.
    const auto again = read_bytes(qub::read_file_bytes(path));
    Settings model2 = again->settings;
    ASSERT_TRUE(qub::save_settings(path, model2, again->state, again->repeat,
                                   qub::test::NoSettingsWindows()));
    EXPECT_EQ(qub::read_file_bytes(path).value(), file_bytes(full_lines()));
}

TEST(Settings, OptionWindowPlacesReadBackAsTheSameFloat) {
    // These values need full float precision. 1e-7 and 3.4e38 sit near the ends of the range, and
    // 1/3 never terminates. 16777217.0f is already rounded to 16777216 because a float cannot hold
    // 2^24 + 1. Each value must come back equal.
    for (const float v : {0.1f, 1e-7f, 3.4e38f, -2.5e-3f, 1.0f / 3, 16777217.0f}) {
        Settings s = qub::default_settings(kEnv);
        s.option_left = v;
        s.option_top = -v;
        const auto r = read_bytes(qub::encode_settings(s));
        EXPECT_EQ(r->settings.option_left, v);
        EXPECT_EQ(r->settings.option_top, -v);
        // A parse fault would reset the head lines, so an intact skin path shows the float lines
        // were accepted.
        EXPECT_EQ(r->state.skin.file_path, s.skin_file_path) << "read without fault";
    }
}

TEST(Settings, SavedValuesComeFromTheRecordsAndTheWindows) {
    class Windows final : public qub::SettingsPort {
        void place_start_windows() override {}
        void hide_main_window() override {}
        void set_association_box(int, bool) override {}
        void place_windows(const Settings&) override {}
        void store_places(Settings& s) const override {
            // -450 is past the edge and gives the restore value 3000, while 1234.5 rounds to 1234.
            s.main_left = qub::saved_window_coordinate(-450, 3000);
            s.main_top = qub::saved_window_coordinate(1234.5, 3000);
        }
    };
    qub::PlayerState state;
    qub::RepeatControls repeat(state.playback);
    repeat.choose(qub::RepeatMode::AllTracks);
    state.options.auto_play = true;
    state.options.smoothing = false;
    state.options.shaping_chosen.movie_off = true;
    state.options.karaoke_speed = 111;
    // decode_text still reads the é back from the saved file, so characters missing from code page
    // 932 are not lost.
    state.skin.file_path = QStringLiteral("/s/é.qsf"); // not in code page 932
    state.skin.file_name = QStringLiteral("é.qsf");
    state.playback.current_file = QStringLiteral("/m/a\\b/c.ogg");
    state.options.mixer_device_index = 3;
    state.options.twelve_hour_clock = true;
    state.options.japanese_weekdays = true;
    state.options.media_associations[8] = true;
    state.options.system_associations[0] = true;
    Settings model = qub::default_settings(kEnv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    ASSERT_TRUE(qub::save_settings(path, model, state, repeat, Windows()));

    const QStringList lines =
        qub::split_lines(qub::decode_text(qub::read_file_bytes(path).value()));
    ASSERT_EQ(lines.size(), 39);
    EXPECT_EQ(lines[0], QStringLiteral("/s/é.qsf"));
    EXPECT_EQ(lines[1], QStringLiteral("3000"));
    EXPECT_EQ(lines[2], QStringLiteral("1234"));
    EXPECT_EQ(lines[8], QStringLiteral("é.qsf"));
    EXPECT_EQ(lines[9], QStringLiteral("/m/a\\b/c.ogg"));
    EXPECT_EQ(lines[10], QStringLiteral("c.ogg"));
    // Lines 12 to 24: the boxes, the repeat choice and the karaoke speed.
    EXPECT_EQ(lines.mid(11, 13),
              (QStringList{"0", "1", "1", "0", "1", "0", "1", "1", "0", "0", "1", "0", "111"}));
    EXPECT_EQ(lines.mid(24, 3), (QStringList{"3", "1", "1"}));
    EXPECT_EQ(lines[35], QStringLiteral("1"));
    EXPECT_EQ(lines[36], QStringLiteral("1"));
}

TEST(Settings, MainWindowPlaceRuleUsesTheRestorePositionOnlyPastTheEdge) {
    struct Case {
        double current;
        int restore;
        int saved;
    };
    // Rounding is half to even, so 1234.5 becomes 1234 and 1235.5 becomes 1236. Only a rounded
    // value below 0 is replaced, and only by a nonzero restore value. So -1.4 gives 7, -450 with
    // restore 0 stays -450, and -0.5 and 0 both give 0.
    const Case cases[] = {
        {-450, 3000, 3000},   {-450, 0, -450},   {-0.5, 0, 0}, {0, 3000, 0},
        {1234.5, 3000, 1234}, {1235.5, 0, 1236}, {-1.4, 7, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qub::saved_window_coordinate(c.current, c.restore), c.saved)
            << c.current << " / " << c.restore;
}

TEST(Settings, FaultyFilesApplyWhatWasReadAndDefaultsForTheRest) {
    // A fixed seed and linear congruential steps give the same 4096 bytes on every run, each taken
    // from the high byte of the state.
    QByteArray garbage(4096, '\0');
    quint32 seed = 12345;
    for (char& c : garbage) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    QByteArray huge_line(10 * 1024 * 1024, 'x');
    const QByteArray huge_tail = file_bytes(full_lines()) + QByteArray(10 * 1024 * 1024, '7');
    // Replaces the 1-based line with text.
    auto with = [](int line, const char* text) {
        QStringList lines = full_lines();
        lines[line - 1] = QString::fromUtf8(text);
        return file_bytes(lines);
    };
    QStringList short_lines = full_lines();
    short_lines.removeLast();
    QStringList comma_lines = full_lines();
    comma_lines[11] = QStringLiteral(" 1 ,\t1 ");
    comma_lines.removeAt(12);

    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;
        int values_through; // value lines 12..values_through are in force, the rest default
        bool whole_lines;   // lines 1 to 11 are in force
    };
    const Case cases[] = {
        {"missing", std::nullopt, 11, false},
        {"empty", QByteArray(), 11, false},
        {"38 lines", file_bytes(short_lines), 38, false},
        {"text in a box line", with(15, "yes"), 14, false},
        {"number with text behind it", with(24, "150px"), 23, false},
        {"a value no box can hold", with(13, "2"), 12, false},
        {"scroll bar value out of range", with(24, "201"), 23, false},
        {"16-bit overflow", with(26, "40000"), 25, false},
        {"text in a playlist window line", with(5, "left"), 39, false},
        {"empty option window line", with(8, ""), 39, false},
        {"binary garbage", garbage, 11, false},
        {"a 10 MB line", huge_line, 11, false},
        {"10 MB after the 39 lines", huge_tail, 39, true},
        {"values end at commas", file_bytes(comma_lines), 39, true},
        {"empty value counts as 0", with(16, " "), 39, true}, // line 16 is 0 in the file
        {"hexadecimal and blanks", with(24, "\t&HAD "), 39, true},
        {"sign and a trailing point", with(24, " +173. "), 39, true},
    };
    const Settings defaults = qub::default_settings(kEnv);
    // The settings read from the intact file are the source for every value said to be in force.
    const auto full = read_bytes(file_bytes(full_lines()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = read_bytes(c.bytes);
        const Settings& s = r->settings;
        for (int line = qub::kFirstValueLine; line <= qub::kSettingsLineCount; ++line) {
            const Settings& source = line <= c.values_through ? full->settings : defaults;
            EXPECT_EQ(s.value(line), source.value(line)) << "line " << line;
        }
        const Settings& head = c.whole_lines ? full->settings : defaults;
        EXPECT_EQ(s.skin_file_path, head.skin_file_path);
        EXPECT_EQ(r->state.skin.file_path, head.skin_file_path);
        EXPECT_EQ(s.skin_file_name, head.skin_file_name);
        EXPECT_EQ(r->state.playback.current_file, head.current_file);
        EXPECT_EQ(s.main_left, head.main_left);
        EXPECT_EQ(s.main_top, head.main_top);
        EXPECT_EQ(s.playlist_left, head.playlist_left);
        EXPECT_EQ(s.option_top, head.option_top);
        EXPECT_FALSE(r->state.options.association_loading);
        // Even after a fault, placing the windows is the last request.
        EXPECT_EQ(r->windows.calls.back(), "place windows");
    }
}

TEST(Settings, FaultInTheLastLinesKeepsTheWidthAlreadyApplied) {
    QStringList lines = full_lines();
    lines[7] = QStringLiteral("top");
    const auto r = read_bytes(file_bytes(lines));
    EXPECT_EQ(r->settings.playlist_width, 7200);
    EXPECT_EQ(r->settings.playlist_left, r->settings.main_left);
    EXPECT_EQ(r->settings.main_left, 9600);
    EXPECT_EQ(r->state.playback.current_file, QString());
}

TEST(Settings, NegativeMixerDeviceReadsAsZeroAndAClearRepeatBoxResetsTheMode) {
    QStringList lines = full_lines();
    lines[24] = QStringLiteral("-4");
    lines[13] = QStringLiteral("0");
    const auto r = read_bytes(file_bytes(lines));
    EXPECT_EQ(r->state.options.mixer_device_index, 0);
    EXPECT_EQ(r->settings.value(qub::kMixerDeviceLine), 0);
    // The index is 0, neither the starting 2 nor the AllTracks that the intact file yields.
    EXPECT_EQ(r->state.playback.repeat_index, 0);
    EXPECT_FALSE(r->repeat.repeat_on());
    // A negative device index is read as 0 rather than treated as a fault, so the head lines still
    // apply.
    EXPECT_EQ(r->state.playback.current_file, QStringLiteral("/home/u/音楽/曲.mp3")) << "no fault";
}

TEST(Settings, AFailedWriteLeavesThePreviousFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    const QByteArray previous = file_bytes(full_lines());
    ASSERT_TRUE(qub::write_file_atomic(path, previous));
    const auto r = read_bytes(previous);
    Settings model = r->settings;
    r->state.playback.current_file = QStringLiteral("/home/u/other.mp3");
    {
        const qub::test::FileSizeLimit disk_full(64);
        EXPECT_FALSE(
            qub::save_settings(path, model, r->state, r->repeat, qub::test::NoSettingsWindows()));
    }
    EXPECT_EQ(qub::read_file_bytes(path).value(), previous);
    // No temporary file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.ini"});
}

// options.ini holds key=value lines, and values are trimmed. The priority starts at 32, and its
// names map to numbers, such as low to 64 and high to 128. Keys this version does not know are
// written back after its own three.
TEST(OptionsFile, KeepsItsOptionsAndTheLinesOfOtherVersions) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("options.ini"));
    qub::OptionState options;
    qub::read_options_file(path, options); // none yet: nothing changes
    EXPECT_TRUE(options.time_server.isEmpty());

    EXPECT_EQ(options.priority_class, 32);

    ASSERT_TRUE(qub::write_file_atomic(
        path, "future_option=1\r\ntime_server= ntp.example \r\npriority=low\r\n"));
    qub::read_options_file(path, options);
    EXPECT_EQ(options.time_server, QStringLiteral("ntp.example"));
    EXPECT_EQ(options.priority_class, 64);

    options.time_server = QStringLiteral("127.0.0.1:4123");
    options.audio_device = QStringLiteral("alsa_output.usb-headset");
    options.priority_class = 128;
    // The known keys are written first in a fixed order, then the unknown line as it was read.
    ASSERT_TRUE(qub::write_options_file(path, options));
    EXPECT_EQ(qub::read_file_bytes(path).value(),
              QByteArray("time_server=127.0.0.1:4123\r\naudio_device=alsa_output.usb-headset\r\n"
                         "priority=high\r\nfuture_option=1\r\n"));
    qub::OptionState read_back;
    qub::read_options_file(path, read_back);
    EXPECT_EQ(read_back.audio_device, options.audio_device);

    // A priority this version does not know leaves the option as it was.
    ASSERT_TRUE(qub::write_file_atomic(path, "priority=realtime\r\n"));
    qub::read_options_file(path, options);
    EXPECT_EQ(options.priority_class, 128);
}

} // namespace
