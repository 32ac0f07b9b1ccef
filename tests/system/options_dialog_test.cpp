/*
 * Google Test cases drive the options dialog through its child widgets, found by object name, and
 * check what each control writes into the shared PlayerState options. They also check the signals
 * from OptionChanges, the calls on the window port, the repeat controls and the mixer. The fixture
 * builds one dialog over references to its other members. Volume tests load null sinks of their
 * own through pactl and look up their mixer index. A derived fixture points the mixer at a server
 * that does not exist, to show that only the volume controls go dark.
 */
#include "common/file_io.h"
#include "pulse_sink.h"
#include "system/options_dialog.h"
#include "system/options_tooltips.h"
#include "tests/support/desktop_home.h"
#include "tests/support/event_loop.h"
#include "tests/support/stepping_time.h"
#include "tests/support/system_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

using qub::OptionsDialog;
using qub::test::MessageRecorder;
using qub::test::OwnSink;

// Keeps each enable or disable call in order and counts resets, so a test can compare whole
// sequences, e.g. {false, true} for one open followed by OK.
struct RecordingPort : qub::OptionsDialogPort {
    void set_windows_enabled(bool on) override { enabled.push_back(on); }
    void reset_window_positions() override { ++resets; }

    std::vector<bool> enabled;
    int resets = 0;
};

class OptionsDialogTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so form, declared last, receives fully built
    // references. The lambdas keep every always-on-top and smoothing value that OptionChanges
    // emits, in emission order.
    explicit OptionsDialogTest(const QString& server = {})
        : mixer(std::chrono::milliseconds(500), server), repeat(state.playback),
          form(state.options, changes, state.program.places, mixer, sound, time, repeat, port,
               program) {
        QObject::connect(&changes, &qub::OptionChanges::always_on_top_changed,
                         [this](bool on) { on_top_changes.push_back(on); });
        QObject::connect(&changes, &qub::OptionChanges::smoothing_changed,
                         [this](bool on) { smoothing_changes.push_back(on); });
    }

    // A missing widget is recorded as a non-fatal failure that names it, and nullptr is returned.
    template <class W> W* child(const QString& name) {
        W* widget = form.findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QCheckBox* box(const char* name) { return child<QCheckBox>(QString::fromLatin1(name)); }

    qub::PlayerState state;
    qub::OptionChanges changes{state.options};
    std::vector<bool> on_top_changes;
    std::vector<bool> smoothing_changes;
    qub::Mixer mixer;
    // Keeps every device name passed to play_on, so the last entry is the device the dialog last
    // asked for.
    struct : qub::SoundOutputPort {
        void play_on(const QString& name) override { devices << name; }
        QStringList devices;
    } sound;
    qub::test::SteppingTime time;
    qub::RepeatControls repeat;
    RecordingPort port;
    MessageRecorder program;
    OptionsDialog form;
};

// The boxes that show and write one option, with their captions and designed states.
struct OptionBoxRow {
    const char* name;
    const char* caption;
    // Pointer to a bool member of OptionState, so one row can both read and write its option
    // through state.options.*option.
    bool qub::OptionState::*option;
    // The state the box starts in, which is also the option's value before the dialog has been
    // opened.
    bool designed;
};
const OptionBoxRow kOptionBoxes[] = {
    {"auto_play", "ロード後自動再生", &qub::OptionState::auto_play, false},
    {"text_at_once", "文章を一瞬で表示する", &qub::OptionState::text_at_once, false},
    {"keep_aspect", "縦横比を保つ", &qub::OptionState::keep_aspect, true},
    {"extension_filter", "無効な拡張子を認識しない （複数登録時）",
     &qub::OptionState::extension_filter, true},
    {"karaoke_off", "カラオケ無効", &qub::OptionState::karaoke_off, false},
};

// Checks the captions and starting states of a freshly built dialog, with nothing opened or
// clicked.
TEST_F(OptionsDialogTest, ControlsStartInTheirDesignedStates) {
    EXPECT_EQ(form.windowTitle(), "オプション");
    for (const OptionBoxRow& row : kOptionBoxes) {
        EXPECT_EQ(box(row.name)->text(), row.caption);
        EXPECT_EQ(box(row.name)->isChecked(), row.designed) << row.name;
        EXPECT_EQ(state.options.*row.option, row.designed) << row.name;
    }
    // These boxes are checked only for caption and starting state, not against an OptionState
    // member.
    const std::vector<std::tuple<const char*, const char*, bool>> others = {
        {"always_on_top", "常に手前に表示", false},
        {"repeat", "リピート再生", false},
        {"main_shaping_off", "メインフォームの透過機能無効", false},
        {"movie_shaping_off", "ムービーフォームの透過機能無効", false},
        {"smoothing", "スムージング", true},
        {"desktop_shortcut", "デスクトップにショートカット作成", false}};
    for (const auto& [name, caption, on] : others) {
        EXPECT_EQ(box(name)->text(), caption);
        EXPECT_EQ(box(name)->isChecked(), on) << name;
    }
    EXPECT_TRUE(box("desktop_shortcut")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("associations")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>("repeat_one")->isChecked());
    // The repeat_one choice starts checked but disabled, as does repeat_all, because repeat starts
    // off.
    EXPECT_FALSE(child<QRadioButton>("repeat_one")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>("repeat_all")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>("weekdays_english")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("clock_24_hour")->isChecked());
    // The karaoke speed runs 100 to 200, starts at 150 and pages by 10.
    QScrollBar* speed = child<QScrollBar>("karaoke_speed");
    EXPECT_EQ(speed->value(), 150);
    EXPECT_EQ(speed->minimum(), 100);
    EXPECT_EQ(speed->maximum(), 200);
    EXPECT_EQ(speed->pageStep(), 10);
    EXPECT_EQ(child<QPushButton>("reset_places")->text(), "位置を初期化");
    EXPECT_EQ(child<QPushButton>("priority")->text(), "優先度：通常");
}

// Opening shows the options as they are; every choice goes into them at once, the shaping
// choices for the next start only, and smoothing is told to those who react.
TEST_F(OptionsDialogTest, ShowsTheOptionsAndWritesEachChoiceAtOnce) {
    // Each table option is set opposite to its designed state, so open_dialog must read the
    // options rather than keep the designed states.
    for (const OptionBoxRow& row : kOptionBoxes)
        state.options.*row.option = !row.designed;
    state.options.smoothing = false;
    state.options.shaping_chosen.movie_off = true;
    state.options.karaoke_speed = 120;
    state.options.twelve_hour_clock = true;
    state.options.japanese_weekdays = true;
    state.options.time_server = "127.0.0.1:4123";
    form.open_dialog();
    for (const OptionBoxRow& row : kOptionBoxes)
        EXPECT_EQ(box(row.name)->isChecked(), !row.designed) << row.name;
    EXPECT_FALSE(box("smoothing")->isChecked());
    EXPECT_FALSE(box("main_shaping_off")->isChecked());
    EXPECT_TRUE(box("movie_shaping_off")->isChecked());
    EXPECT_EQ(child<QScrollBar>("karaoke_speed")->value(), 120);
    EXPECT_TRUE(child<QRadioButton>("clock_12_hour")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("weekdays_japanese")->isChecked());
    EXPECT_EQ(child<QComboBox>("time_server")->currentText(), "127.0.0.1:4123");
    EXPECT_TRUE(smoothing_changes.empty()) << "showing the options writes nothing";

    for (const OptionBoxRow& row : kOptionBoxes) {
        // Each click flips the box back to its designed state, and the option must follow before
        // OK is pressed.
        box(row.name)->click();
        EXPECT_EQ(state.options.*row.option, row.designed) << row.name;
    }
    box("smoothing")->click();
    EXPECT_TRUE(state.options.smoothing);
    EXPECT_EQ(smoothing_changes, std::vector<bool>{true});
    // Only shaping_chosen takes the click; shaping, the value in force, stays as it was.
    box("main_shaping_off")->click();
    EXPECT_TRUE(state.options.shaping_chosen.main_off);
    EXPECT_FALSE(state.options.shaping.main_off) << "in force from the next start";
    child<QScrollBar>("karaoke_speed")->setValue(180);
    EXPECT_EQ(state.options.karaoke_speed, 180);
    child<QRadioButton>("clock_24_hour")->click();
    child<QRadioButton>("weekdays_english")->click();
    EXPECT_FALSE(state.options.twelve_hour_clock);
    EXPECT_FALSE(state.options.japanese_weekdays);
    // Blanks typed around the address are dropped: " ntp.example:5 " is stored as "ntp.example:5".
    child<QComboBox>("time_server")->setCurrentText(" ntp.example:5 "); // typed by the user
    EXPECT_EQ(state.options.time_server, "ntp.example:5");
    form.ok();
}

TEST_F(OptionsDialogTest, RepeatChoicesActTheMomentTheyAreClickedAndFollowTheMode) {
    struct Row {
        const char* control;
        std::function<bool()> effect;
    };
    // The rows run in order, each on top of the last: repeat on gives one track, repeat_all gives
    // all tracks, repeat_one returns to one track, and a second repeat click gives normal.
    const std::vector<Row> rows = {
        {"repeat", [&] { return repeat.mode() == qub::RepeatMode::OneTrack; }},
        {"repeat_all", [&] { return repeat.mode() == qub::RepeatMode::AllTracks; }},
        {"repeat_one", [&] { return repeat.mode() == qub::RepeatMode::OneTrack; }},
        {"repeat", [&] { return repeat.mode() == qub::RepeatMode::Normal; }},
    };
    for (const Row& row : rows) {
        QAbstractButton* control = child<QAbstractButton>(row.control);
        control->setEnabled(true); // the repeat choices are enabled only while repeat is on
        control->click();
        EXPECT_TRUE(row.effect()) << row.control;
    }
    // The repeat button and the menu change the mode through the same controls, so the
    // dialog follows them.
    repeat.repeat_release(); // normal -> one track
    EXPECT_TRUE(box("repeat")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("repeat_one")->isEnabled());
    // A mode chosen outside the dialog also moves the dialog's radio buttons.
    repeat.choose(qub::RepeatMode::AllTracks);
    EXPECT_TRUE(child<QRadioButton>("repeat_all")->isChecked());
}

TEST_F(OptionsDialogTest, OpeningDisablesThePlayerAndOkAppliesOnTopAndEnablesIt) {
    state.options.always_on_top = true;
    form.open_dialog();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(box("always_on_top")->isChecked());
    // With always_on_top set on opening, the dialog carries the stays-on-top flag itself.
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Opening disables the player's windows exactly once.
    EXPECT_EQ(port.enabled, std::vector<bool>{false});

    // Resetting places calls the port once and leaves the dialog open.
    child<QPushButton>("reset_places")->click();
    EXPECT_EQ(port.resets, 1);
    EXPECT_TRUE(form.isVisible());

    box("always_on_top")->click();
    EXPECT_TRUE(state.options.always_on_top) << "only OK applies it";
    child<QPushButton>("ok")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(state.options.always_on_top);
    // Only the value applied at OK is signalled; the click before it emits nothing.
    EXPECT_EQ(on_top_changes, std::vector<bool>{false});
    EXPECT_EQ(port.enabled, (std::vector<bool>{false, true}));

    // A close from the window manager is an "OK": the player never stays disabled.
    form.open_dialog();
    // OK applied false above, so the reopened dialog has no stays-on-top flag.
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    box("always_on_top")->click();
    // Closing applies the box as OK does: on-top becomes true and the windows are enabled again.
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(on_top_changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(port.enabled, (std::vector<bool>{false, true, false, true}));
}

// The launcher goes into the folder that xdg-user-dir names, and the box follows the file.
TEST_F(OptionsDialogTest, TheShortcutBoxCreatesAndRemovesTheDesktopLauncher) {
    // DesktopHome gives the test its own home and config folders. The desktop name, with Japanese
    // and a space, checks that the quoted $HOME path in user-dirs.dirs is expanded and its blank
    // is kept.
    qub::test::DesktopHome home;
    const QString desktop = home.path() + QStringLiteral("/デスク トップ");
    ASSERT_TRUE(QDir().mkpath(desktop));
    ASSERT_TRUE(qub::write_file_atomic(home.config_home() + QStringLiteral("/user-dirs.dirs"),
                                       "XDG_DESKTOP_DIR=\"$HOME/デスク トップ\"\n"));
    state.program.places = qub::FilePlaces(home.path() + QStringLiteral("/prog"));
    const QString launcher = desktop + QStringLiteral("/QUBmp.desktop");

    box("desktop_shortcut")->click();
    // A missing launcher reads as empty text, so the checks below fail and print it.
    const QString text = QString::fromUtf8(qub::read_file_bytes(launcher).value_or(""));
    const QString program_folder = state.program.places.program_folder();
    EXPECT_TRUE(text.contains(u"Exec=" + program_folder + u"/QUBmp\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Comment=QUB DovazIzadur（製作：Pelagon）\n")));
    EXPECT_TRUE(text.contains(u"Path=" + program_folder + u"\n"));
    EXPECT_TRUE(text.contains(u"Icon=" + program_folder + u"/QUBmp.png\n"));
    // The launcher must be executable as well as written.
    EXPECT_TRUE(QFileInfo(launcher).isExecutable());

    // A second click removes the launcher file.
    box("desktop_shortcut")->click();
    EXPECT_FALSE(QFileInfo::exists(launcher));

    // Opening the dialog shows whether the launcher is there; a launcher found is written
    // again as it should be.
    ASSERT_TRUE(qub::write_file_atomic(launcher, "[Desktop Entry]\n"));
    form.open_dialog();
    EXPECT_TRUE(box("desktop_shortcut")->isChecked());
    EXPECT_TRUE(qub::read_file_bytes(launcher).value_or("").contains("Exec="));
    form.ok();
}

// A desktop folder that xdg-user-dir names but that is not there yet is made; one that cannot be
// made is said so, and the box stays clear.
TEST_F(OptionsDialogTest, TheShortcutMakesTheDesktopFolderOrSaysWhyItCannot) {
    qub::test::DesktopHome home;
    state.program.places = qub::FilePlaces(home.path() + QStringLiteral("/prog"));
    const auto name_desktop = [&home](const QString& folder) {
        return qub::write_file_atomic(home.config_home() + QStringLiteral("/user-dirs.dirs"),
                                      ("XDG_DESKTOP_DIR=\"" + folder + "\"\n").toUtf8());
    };
    // A desktop under a plain file can never be made.
    ASSERT_TRUE(qub::write_file_atomic(home.path() + QStringLiteral("/file"), "x"));
    // The named desktop lies under a plain file, so no folder can be made there.
    ASSERT_TRUE(name_desktop(QStringLiteral("$HOME/file/Desktop")));
    QString shown;
    // The message box is accepted as soon as it shows, so the click does not block; its title and
    // text are kept, joined by a bar.
    qub::test::when_shown<QMessageBox>([&shown](QMessageBox* message) {
        shown = message->windowTitle() + u'|' + message->text();
        message->accept();
    });
    box("desktop_shortcut")->click();
    EXPECT_EQ(shown,
              u"デスクトップにショートカット作成|デスクトップのフォルダ「" + home.path() +
                  u"/file/Desktop」を作成できないため、ショートカットを作成できませんでした。");
    // After the failure the box is left unchecked.
    EXPECT_FALSE(box("desktop_shortcut")->isChecked());

    // The folder is looked up once per dialog; a dialog made afresh reads the new one.
    ASSERT_TRUE(name_desktop(QStringLiteral("$HOME/新しい デスクトップ")));
    // A second dialog over the same references looks the folder up afresh and finds the new name;
    // the first dialog keeps the folder it looked up.
    OptionsDialog second(state.options, changes, state.program.places, mixer, sound, time, repeat,
                         port, program);
    second.findChild<QCheckBox*>(QStringLiteral("desktop_shortcut"))->click();
    EXPECT_TRUE(second.findChild<QCheckBox*>(QStringLiteral("desktop_shortcut"))->isChecked());
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/新しい デスクトップ/QUBmp.desktop"))
                    .isExecutable());
}

// For every entry in kOptionsTooltips, the control with that object name must carry the title and
// each CRLF-separated line of the text.
TEST_F(OptionsDialogTest, ControlsCarryTheirBalloonTooltips) {
    for (const qub::OptionsTooltip& tip : qub::kOptionsTooltips) {
        const QString name = QString::fromUtf16(tip.control);
        SCOPED_TRACE(name.toStdString());
        const QString shown = child<QWidget>(name)->toolTip();
        EXPECT_TRUE(shown.contains(QString::fromUtf16(tip.title)));
        for (const QString& line : QString::fromUtf16(tip.text).split(QStringLiteral("\r\n")))
            EXPECT_TRUE(shown.contains(line)) << shown.toStdString();
    }
    // balloon_text escapes the title, marks it with ⓘ in bold, turns CRLF into <br> and keeps
    // blanks with white-space:pre.
    EXPECT_EQ(qub::balloon_text("A<B", "x\r\ny"),
              "<qt><p style=\"white-space:pre\"><b>ⓘ A&lt;B</b></p>"
              "<p style=\"white-space:pre\">x<br>y</p></qt>");
}

// The tooltip as the desktop shows it keeps each line of its text whole: it is at least as wide
// as the longest line, so no line breaks inside a word.
TEST_F(OptionsDialogTest, TooltipLinesBreakOnlyWhereTheTextBreaksThem) {
    // The dialog is shown so that mapToGlobal yields real screen points for the tooltips.
    form.show();
    for (const qub::OptionsTooltip& tip : qub::kOptionsTooltips) {
        const QString name = QString::fromUtf16(tip.control);
        SCOPED_TRACE(name.toStdString());
        QWidget* control = child<QWidget>(name);
        QToolTip::showText(control->mapToGlobal(QPoint(2, 2)), control->toolTip(), control);
        QLabel* label = nullptr;
        // Polls until a visible top-level QLabel named qtooltip_label shows exactly this control's
        // tooltip text.
        ASSERT_TRUE(qub::test::wait_for([&label, control] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* shown = qobject_cast<QLabel*>(window);
                if (shown && shown->objectName() == QStringLiteral("qtooltip_label") &&
                    shown->isVisible() && shown->text() == control->toolTip())
                    label = shown;
            }
            return label != nullptr;
        }));
        const QFontMetrics metrics(label->font());
        for (const QString& line : QString::fromUtf16(tip.text).split(QStringLiteral("\r\n")))
            EXPECT_GE(label->contentsRect().width(), metrics.horizontalAdvance(line))
                << line.toStdString();
    }
    QToolTip::hideText();
}

TEST_F(OptionsDialogTest, TheSliderSetsTheChosenDeviceAndTheMenuChoosesAnother) {
    OwnSink first("First Card");
    OwnSink second("Second Card");
    ASSERT_TRUE(first.loaded() && second.loaded());
    // A single value sets every channel of the sink.
    first.set_volumes({"16384"});
    second.set_volumes({"49153"}); // 49152 on the mixer scale
    // device_of gives each sink's index on the mixer, or -1 if it is absent.
    const int first_at = qub::test::device_of(mixer, first.name());
    const int second_at = qub::test::device_of(mixer, second.name());
    state.options.mixer_device_index = first_at;
    // Volume start-up comes before opening, and the slider then shows the first sink at 16384 of
    // 65535, which reads as 25 percent.
    form.volume().start_up();
    form.open_dialog();

    QSlider* slider = child<QSlider>("volume");
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(slider->maximum(), 65535);
    EXPECT_EQ(slider->value(), 16384);
    EXPECT_EQ(child<QLabel>("volume_percent")->text(), "25");
    EXPECT_EQ(child<QPushButton>("device")->text(),
              QStringLiteral("デバイス%1：First Card").arg(first_at));
    EXPECT_EQ(child<QLabel>("device_name")->text(),
              "現在選択されているオーディオデバイス：　First Card");
    // The test run's sinks: a name, its "(WDM)" twin and one without a name give one entry.
    QMenu* menu = child<QMenu>("device_menu");
    QStringList shown;
    for (QAction* entry : menu->actions()) {
        if (entry->isVisible())
            shown << entry->objectName() + "=" + entry->text();
    }
    // Only visible menu entries are counted, and the first one is device 0.
    EXPECT_EQ(shown.mid(0, 1), QStringList{"device(0)=デバイス0：QUBmp-Null"});
    EXPECT_TRUE(shown.contains(QStringLiteral("device(%1)=デバイス%1：First Card").arg(first_at)));
    EXPECT_FALSE(shown.join(' ').contains("device(1)") || shown.join(' ').contains("device(2)"));

    // A drag to 32768 reads back from the sink as 32769 on both channels, shown as 50 percent.
    slider->setValue(32768); // what a drag does
    EXPECT_EQ(first.volumes(), (std::vector<int>{32769, 32769}));
    EXPECT_EQ(child<QLabel>("volume_percent")->text(), "50");

    // The choice takes the sound and the slider at once, before OK.
    form.findChild<QAction*>(QStringLiteral("device(%1)").arg(second_at))->trigger();
    EXPECT_EQ(child<QPushButton>("device")->text(),
              QStringLiteral("デバイス%1：Second Card").arg(second_at));
    // The sound output is sent to the newly chosen sink.
    EXPECT_EQ(sound.devices.last(), second.name());
    // The slider takes the second sink's level, 49152 of 65535, shown as 75 percent.
    EXPECT_EQ(slider->value(), 49152);
    EXPECT_EQ(child<QLabel>("volume_percent")->text(), "75");
    // Setting zero now touches only the second sink; the first keeps 32769.
    slider->setValue(0);
    EXPECT_EQ(second.volumes(), (std::vector<int>{0, 0}));
    EXPECT_EQ(first.volumes(), (std::vector<int>{32769, 32769}));
    child<QPushButton>("ok")->click();

    // restore_volumes puts each sink back to the level it had before start_up: 16384 and 49153.
    form.volume().restore_volumes();
    EXPECT_EQ(first.volumes(), (std::vector<int>{16384, 16384}));
    EXPECT_EQ(second.volumes(), (std::vector<int>{49153, 49153}));
    // No message was shown along the way.
    EXPECT_TRUE(program.shown.empty());
}

// The dialog grows with what the mixer tells it: no caption is cut, the chosen device's
// name included.
TEST_F(OptionsDialogTest, EveryCaptionShowsWholeOnceTheDeviceIsNamed) {
    const QString long_name = QStringLiteral("A Sound Card With A Rather Long Name");
    OwnSink card(long_name);
    ASSERT_TRUE(card.loaded());
    state.options.mixer_device_index = qub::test::device_of(mixer, card.name());
    form.volume().start_up();
    form.open_dialog();
    // Lists the captions of visible buttons and labels that are narrower than their size hint.
    const auto cut = [&] {
        QStringList captions;
        for (QWidget* widget : form.findChildren<QWidget*>()) {
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            const auto* label = qobject_cast<QLabel*>(widget);
            if ((button || label) && widget->isVisible() &&
                widget->width() < widget->sizeHint().width())
                captions << (button ? button->text() : label->text());
        }
        return captions;
    };
    // Polls for up to 5000 ms; on failure it prints the cut captions joined by bars.
    EXPECT_TRUE(qub::test::wait_for([&] { return cut().isEmpty(); }, 5000))
        << cut().join(u'|').toStdString();
    EXPECT_TRUE(child<QLabel>("device_name")->text().endsWith(long_name));
    form.ok();
}

// The mixer is pointed at a unix socket path that does not exist.
class OptionsDialogWithoutServer : public OptionsDialogTest {
protected:
    OptionsDialogWithoutServer()
        : OptionsDialogTest(QStringLiteral("unix:/nonexistent/qub-no-server")) {}
};

// The dialog is opened twice, yet the failure message must appear only once.
TEST_F(OptionsDialogWithoutServer, TheVolumeControlsAreOffAndTheMessageComesOnce) {
    form.open_dialog();
    form.ok();
    form.open_dialog();
    ASSERT_EQ(program.shown.size(), 1u);
    EXPECT_EQ(program.shown[0].text, "選択されたミキサーデバイスを取得できませんでした。");
    for (const char* name : {"volume", "volume_caption", "volume_percent"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    // The percentage reads 0 while the mixer is unreachable.
    EXPECT_EQ(child<QLabel>("volume_percent")->text(), "0");
    // The rest of the dialog works on.
    box("auto_play")->click();
    EXPECT_TRUE(state.options.auto_play);
    form.ok();
    EXPECT_FALSE(form.isVisible());
}

} // namespace
