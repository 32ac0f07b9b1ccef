/*
 * Checks the options dialog against a real mixer, the repeat controls, a host that records its
 * calls and a recorder for shown messages. The fixture builds those pieces first and the form
 * last, wiring the form to the options, the program places, the mixer, the repeat controls, the
 * host and the recorder. Each test drives the form only through its named child widgets, menu
 * actions, open_dialog, ok and close, then checks the host's call log, the sink volumes, the files
 * written and the recorder.
 */
#include "common/file_io.h"
#include "desktop_home.h"
#include "fixture.h"
#include "pulse_sink.h"
#include "system/form4.h"
#include "system/options_tooltips.h"
#include "tests/support/event_loop.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

using qub::Form4;
using qub::test::MessageRecorder;
using qub::test::OwnSink;

// Keeps every call the form makes so a test can compare the whole sequence; always_on_top answers
// with on_top, which a test sets before opening the dialog.
struct RecordingHost : qub::Form4Host {
    void set_windows_enabled(bool on) override { enabled.push_back(on); }
    bool always_on_top() const override { return on_top; }
    void apply_always_on_top(bool on) override { applied.push_back(on); }
    void reset_window_positions() override { ++resets; }

    bool on_top = false;
    // One entry per set_windows_enabled call, in call order, so an open followed by an OK reads
    // {false, true}.
    std::vector<bool> enabled;
    std::vector<bool> applied;
    int resets = 0;
};

class Form4Test : public ::testing::Test {
protected:
    // An empty server means the mixer's default connection, and Form4WithoutServer passes an
    // unreachable one. Members are built in declaration order, so state, mixer, repeat, host and
    // program already exist when form is built from them; repeat is bound to state.playback.
    explicit Form4Test(const QString& server = {})
        : mixer(std::chrono::milliseconds(500), server), repeat(state.playback),
          form(state.options, state.program.places, mixer, repeat, host, program) {}

    // Looks a child up by object name and records a failed expectation naming it when it is
    // absent.
    template <class W> W* child(const QString& name) {
        W* widget = form.findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Boxes are named Check1 to Check11, so check(5) finds "Check5".
    QCheckBox* check(int n) { return child<QCheckBox>(QStringLiteral("Check%1").arg(n)); }

    qub::PlayerState state;
    qub::Mixer mixer;
    qub::RepeatControls repeat;
    RecordingHost host;
    MessageRecorder program;
    Form4 form;
};

TEST_F(Form4Test, ControlsStartInTheirDesignedStates) {
    EXPECT_EQ(form.windowTitle(), "オプション");
    const std::vector<std::pair<int, QString>> boxes = {
        {1, "常に手前に表示"},
        {2, "ロード後自動再生"},
        {3, "リピート再生"},
        {4, "文章を一瞬で表示する"},
        {5, "縦横比を保つ"},
        {6, "メインフォームの透過機能無効"},
        {7, "ムービーフォームの透過機能無効"},
        {8, "無効な拡張子を認識しない （複数登録時）"},
        {9, "スムージング"},
        {10, "デスクトップにショートカット作成"},
        {11, "カラオケ無効"}};
    for (const auto& [n, caption] : boxes) {
        EXPECT_EQ(check(n)->text(), caption);
        // Only boxes 5, 8 and 9 start checked.
        EXPECT_EQ(check(n)->isChecked(), n == 5 || n == 8 || n == 9) << n;
        // Form4::Check(n) converts the box number straight to the enum, so each enum value must
        // equal its box number.
        EXPECT_EQ(form.checked(Form4::Check(n)), check(n)->isChecked());
    }
    EXPECT_TRUE(check(10)->isEnabled());
    EXPECT_TRUE(child<QPushButton>("Command4")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>("Option1")->isChecked());
    // The repeat mode radio buttons stay disabled while repeat (Check3) is off, although Option1
    // is already selected.
    EXPECT_FALSE(child<QRadioButton>("Option1")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>("Option2")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>("Option3(0)")->isChecked()); // 英語
    EXPECT_TRUE(child<QRadioButton>("Option4(0)")->isChecked()); // 24時間表記
    // The karaoke speed scroll bar runs from 100 to 200, starts at 150 and moves 10 per page step.
    QScrollBar* speed = child<QScrollBar>("karaoke_sk");
    EXPECT_EQ(speed->value(), 150);
    EXPECT_EQ(speed->minimum(), 100);
    EXPECT_EQ(speed->maximum(), 200);
    EXPECT_EQ(speed->pageStep(), 10);
    EXPECT_EQ(child<QPushButton>("Command2")->text(), "位置を初期化");
    EXPECT_EQ(child<QPushButton>("Command5")->text(), "優先度：通常");
}

// The rows run in order and each effect is checked right after its click, so every row depends on
// the one before: Check3 turns repeat on as OneTrack, Option2 switches to AllTracks, Option1
// switches back, and a second click on Check3 returns to Normal.
TEST_F(Form4Test, ChoicesActTheMomentTheyAreClicked) {
    struct Row {
        const char* control;
        std::function<bool()> effect;
    };
    const std::vector<Row> rows = {
        {"Check3", [&] { return repeat.mode() == qub::RepeatMode::OneTrack; }},
        {"Option2", [&] { return repeat.mode() == qub::RepeatMode::AllTracks; }},
        {"Option1", [&] { return repeat.mode() == qub::RepeatMode::OneTrack; }},
        {"Check3", [&] { return repeat.mode() == qub::RepeatMode::Normal; }},
        {"Option3(1)", [&] { return state.options.weekday_language == 1; }},
        {"Option4(1)", [&] { return state.options.hour_style == 1; }},
        {"Option3(0)", [&] { return state.options.weekday_language == 0; }},
        {"Option4(0)", [&] { return state.options.hour_style == 0; }},
    };
    for (const Row& row : rows) {
        QAbstractButton* control = child<QAbstractButton>(row.control);
        // click() does nothing on a disabled button, so each control is enabled first.
        control->setEnabled(true); // the repeat choices are enabled only while repeat is on
        control->click();
        EXPECT_TRUE(row.effect()) << row.control;
    }
    // The repeat button and the menu change the mode through the same controls, so the
    // dialog follows them.
    repeat.repb_release(); // normal -> one track
    // After repb_release the box is checked and the mode choices are enabled without any click on
    // the form.
    EXPECT_TRUE(check(3)->isChecked());
    EXPECT_TRUE(child<QRadioButton>("Option1")->isEnabled());
    // mcirep_all moves the dialog's selection to Option2.
    repeat.mcirep_all();
    EXPECT_TRUE(child<QRadioButton>("Option2")->isChecked());
}

TEST_F(Form4Test, OpeningDisablesThePlayerAndOkAppliesOnTopAndEnablesIt) {
    host.on_top = true;
    // Opening copies the host's always-on-top state into Check1 and into the dialog's own window
    // flag, then disables the player's windows once.
    form.open_dialog();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(check(1)->isChecked());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(host.enabled, std::vector<bool>{false});

    // Command2 resets the window positions but leaves the dialog open.
    child<QPushButton>("Command2")->click();
    EXPECT_EQ(host.resets, 1);
    EXPECT_TRUE(form.isVisible());

    // Unchecking Check1 and then pressing OK hides the dialog, applies false and enables the
    // player again.
    check(1)->click();
    child<QPushButton>("Command1")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(host.applied, std::vector<bool>{false});
    EXPECT_EQ(host.enabled, (std::vector<bool>{false, true}));

    // A close from the window manager is an "OK": the player never stays disabled.
    host.on_top = false;
    form.open_dialog();
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    check(1)->click();
    // The close event is handled like OK, so the re-checked box is applied as true and the enable
    // log gains a second {false, true} pair.
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(host.applied, (std::vector<bool>{false, true}));
    EXPECT_EQ(host.enabled, (std::vector<bool>{false, true, false, true}));
}

// The launcher goes into the folder that xdg-user-dir names, and the box follows the file.
TEST_F(Form4Test, TheShortcutBoxCreatesAndRemovesTheDesktopLauncher) {
    // The desktop folder name holds a space and non-ASCII text so that reading $HOME from
    // user-dirs.dirs and joining the path are both exercised.
    qub::test::DesktopHome home;
    const QString desktop = home.path() + QStringLiteral("/デスク トップ");
    ASSERT_TRUE(QDir().mkpath(desktop));
    ASSERT_TRUE(qub::write_file_atomic(home.config_home() + QStringLiteral("/user-dirs.dirs"),
                                       "XDG_DESKTOP_DIR=\"$HOME/デスク トップ\"\n"));
    // The launcher's Exec and Path lines are built from this program folder.
    state.program.places = qub::FilePlaces(home.path() + QStringLiteral("/prog"));
    const QString launcher = desktop + QStringLiteral("/QUBmp.desktop");

    check(10)->click();
    // value_or("") makes a missing launcher read as empty text, so the checks below fail instead
    // of dereferencing nothing.
    const QString text = QString::fromUtf8(qub::read_file_bytes(launcher).value_or(""));
    EXPECT_TRUE(text.contains(u"Exec=" + state.program.places.program_folder() + u"/QUBmp\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Comment=QUB DovazIzadur（製作：Pelagon）\n")));
    EXPECT_TRUE(text.contains(u"Path=" + state.program.places.program_folder() + u"\n"));
    EXPECT_TRUE(QFileInfo(launcher).isExecutable());

    // The second click removes the file that the first click wrote.
    check(10)->click();
    EXPECT_FALSE(QFileInfo::exists(launcher));

    // Opening the dialog shows whether the launcher is there; a launcher found is written
    // again as it should be.
    ASSERT_TRUE(qub::write_file_atomic(launcher, "[Desktop Entry]\n"));
    // A launcher that already exists checks the box when the dialog opens, and the stub holding
    // only a header is rewritten with the full entry, Exec line included.
    form.open_dialog();
    EXPECT_TRUE(check(10)->isChecked());
    EXPECT_TRUE(qub::read_file_bytes(launcher).value_or("").contains("Exec="));
    // Closing with OK re-enables the host's windows before the fixture is torn down.
    form.ok();
}

TEST_F(Form4Test, ControlsCarryTheirBalloonTooltips) {
    // Every entry in the tooltip table must name an existing control whose tooltip contains the
    // entry's title and each of its CRLF-separated text lines.
    for (const qub::OptionsTooltip& tip : qub::kOptionsTooltips) {
        const QString name = QString::fromUtf16(tip.control);
        SCOPED_TRACE(name.toStdString());
        const QString shown = child<QWidget>(name)->toolTip();
        EXPECT_TRUE(shown.contains(QString::fromUtf16(tip.title)));
        for (const QString& line : QString::fromUtf16(tip.text).split(QStringLiteral("\r\n")))
            EXPECT_TRUE(shown.contains(line)) << shown.toStdString();
    }
    // The title is HTML-escapes ("<" becomes "&lt;"), prefixed with ⓘ and set bold in an unwrapped
    // paragraph, and each CRLF in the text becomes <br>.
    EXPECT_EQ(qub::balloon_text("A<B", "x\r\ny"),
              "<qt><p style=\"white-space:pre\"><b>ⓘ A&lt;B</b></p><p>x<br>y</p></qt>");
}

TEST_F(Form4Test, TheSliderSetsTheChosenDeviceAndTheMenuChoosesAnother) {
    OwnSink first("First Card");
    OwnSink second("Second Card");
    ASSERT_TRUE(first.loaded() && second.loaded());
    // Raw sink volumes are given as strings; the second card's 49153 reads back as 49152 on the
    // mixer scale.
    first.set_volumes({"16384"});
    second.set_volumes({"49153"}); // 49152 on the mixer scale
    const int first_at = qub::test::device_of(mixer, first.name());
    const int second_at = qub::test::device_of(mixer, second.name());
    // The device index is stored before start_up, so start_up and open_dialog work on the first
    // card.
    state.options.mixer_device_index = first_at;
    form.volume().start_up();
    form.open_dialog();

    QSlider* slider = child<QSlider>("Slider1");
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(slider->maximum(), 65535);
    EXPECT_EQ(slider->value(), 16384);
    // Label3 shows the slider as a whole percent of 65535: 16384 gives 25, 32768 gives 50 and
    // 49152 gives 75.
    EXPECT_EQ(child<QLabel>("Label3")->text(), "25");
    EXPECT_EQ(child<QPushButton>("Command3")->text(),
              QStringLiteral("デバイス%1：First Card").arg(first_at));
    EXPECT_EQ(child<QLabel>("Label6")->text(),
              "現在選択されているオーディオデバイス：　First Card");
    // The test run's sinks: a name, its "(WDM)" twin and one without a name give one entry.
    QMenu* menu = child<QMenu>("pp3");
    // Only visible actions count, and each is written as objectName=text so the device index and
    // the caption are checked together.
    QStringList shown;
    for (QAction* entry : menu->actions()) {
        if (entry->isVisible())
            shown << entry->objectName() + "=" + entry->text();
    }
    EXPECT_EQ(shown.mid(0, 1), QStringList{"dev(0)=デバイス0：QUBmp-Null"});
    EXPECT_TRUE(shown.contains(QStringLiteral("dev(%1)=デバイス%1：First Card").arg(first_at)));
    // The QUBmp-Null(WDM) twin at index 1 and the nameless sink at index 2 get no visible entries.
    EXPECT_FALSE(shown.join(' ').contains("dev(1)") || shown.join(' ').contains("dev(2)"));

    // setValue emits the same value change that a drag does; 32768 reaches the sink as 32769 on
    // both channels.
    slider->setValue(32768); // what a drag does
    EXPECT_EQ(first.volumes(), (std::vector<int>{32769, 32769}));
    EXPECT_EQ(child<QLabel>("Label3")->text(), "50");

    // Choosing a menu entry switches the device and relabels Command3 while the dialog stays open.
    form.findChild<QAction*>(QStringLiteral("dev(%1)").arg(second_at))->trigger();
    EXPECT_EQ(child<QPushButton>("Command3")->text(),
              QStringLiteral("デバイス%1：Second Card").arg(second_at));
    child<QPushButton>("Command1")->click();
    form.open_dialog();
    // After OK and a reopen, the slider reads the newly chosen second card.
    EXPECT_EQ(slider->value(), 49152);
    EXPECT_EQ(child<QLabel>("Label3")->text(), "75");
    slider->setValue(0);
    EXPECT_EQ(second.volumes(), (std::vector<int>{0, 0}));
    // The slider now changes only the second card; the first keeps the value it was set to
    // earlier.
    EXPECT_EQ(first.volumes(), (std::vector<int>{32769, 32769}));

    // restore_volumes gives both cards the raw values they held before the test touched them.
    form.volume().restore_volumes();
    EXPECT_EQ(first.volumes(), (std::vector<int>{16384, 16384}));
    EXPECT_EQ(second.volumes(), (std::vector<int>{49153, 49153}));
    EXPECT_TRUE(program.shown.empty());
}

// The dialog grows with what the mixer tells it: no caption is cut, the chosen device's
// name included.
TEST_F(Form4Test, EveryCaptionShowsWholeOnceTheDeviceIsNamed) {
    const QString long_name = QStringLiteral("A Sound Card With A Rather Long Name");
    OwnSink card(long_name);
    ASSERT_TRUE(card.loaded());
    state.options.mixer_device_index = qub::test::device_of(mixer, card.name());
    form.volume().start_up();
    form.open_dialog();
    // Lists the captions of visible buttons and labels that are narrower than their size hints,
    // meaning their text is cut.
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
    // The check polls for up to 5000 ms because the dialog's size can settle only after events are
    // processed; on timeout the captions still cut are printed.
    EXPECT_TRUE(qub::test::wait_for([&] { return cut().isEmpty(); }, 5000))
        << cut().join(u'|').toStdString();
    EXPECT_TRUE(child<QLabel>("Label6")->text().endsWith(long_name));
    form.ok();
}

class Form4WithoutServer : public Form4Test {
protected:
    // The socket path does not exist, so every mixer connection fails.
    Form4WithoutServer() : Form4Test(QStringLiteral("unix:/nonexistent/qub-no-server")) {}
};

TEST_F(Form4WithoutServer, TheVolumeControlsAreOffAndTheMessageComesOnce) {
    form.open_dialog();
    form.ok();
    form.open_dialog();
    // Opening the dialog twice shows the failure message only once.
    ASSERT_EQ(program.shown.size(), 1u);
    EXPECT_EQ(program.shown[0].text, "選択されたミキサーデバイスを取得できませんでした。");
    // Without a device the slider and its labels are disabled, and the percent label reads "0".
    for (const char* name : {"Slider1", "Label1", "Label3"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(child<QLabel>("Label3")->text(), "0");
    // The rest of the dialog works on.
    check(2)->click();
    EXPECT_TRUE(form.checked(Form4::Check2));
    form.ok();
    EXPECT_FALSE(form.isVisible());
}

} // namespace
