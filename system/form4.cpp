/*
 * Builds the options window and keeps its controls in step with the player. The constructor
 * creates every control and wires the ones that act at once to OptionState, RepeatControls, the
 * desktop shortcut helpers or the host, then mirrors the repeat state. The other controls are read
 * later through checked(), karaoke_speed() and time_server(). As a VolumeView the window only
 * shows what VolumeControls reports, and slider moves and device choices go back to that object.
 * open_dialog() and ok() bracket each visit: the first primes the volume and disables the host's
 * windows, and the second applies always-on-top, reopens the device and enables the windows again.
 */
#include "system/form4.h"

#include "system/desktop_shortcut.h"
#include "system/options_tooltips.h"
#include "system/priority_menu.h"
#include "system/process_priority.h"
#include "system/standard_message_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace qub {

namespace {

// The karaoke scroll bar runs from 100 (left, "遅") to 200 (right, "早") and starts in the middle at
// 150; a page step moves it by 10.
constexpr int kKaraokeSpeedMin = 100;
constexpr int kKaraokeSpeedMax = 200;
constexpr int kKaraokeSpeedStart = 150;
constexpr int kKaraokeSpeedPage = 10;
// The same name goes to the shortcut helpers when the launcher is tested, made or deleted, so all
// three calls agree on one file.
const QString kExecutable = QStringLiteral("QUBmp");

// Sets the object name and hands the same pointer back, so a control can be created, named and
// stored in one expression.
template <class W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// Two choices in a frame, the first selected; `chosen` runs with the index of the one clicked.
template <class F>
QGroupBox* choice_frame(QWidget* parent, const QString& title, const QString& name,
                        std::array<QRadioButton*, 2>& options, const QStringList& captions,
                        F chosen) {
    auto* frame = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(frame);
    for (int i = 0; i < 2; ++i) {
        auto* option =
            named(new QRadioButton(captions[i], frame), QStringLiteral("%1(%2)").arg(name).arg(i));
        // Buttons are stored in caption order, so the index passed to chosen is also the caption's
        // position.
        options[static_cast<std::size_t>(i)] = option;
        layout->addWidget(option);
        QObject::connect(option, &QRadioButton::clicked, frame, [chosen, i] { chosen(i); });
    }
    // setChecked emits no clicked, so this preselection leaves the caller's value untouched until
    // a choice is clicked or select_clock_choices clicks one.
    options[0]->setChecked(true);
    return frame;
}

} // namespace

// standard_box_ is declared before volume_ in the class, so it is already built when volume_
// receives it here; this window itself is the view that volume_ reports to.
Form4::Form4(OptionState& options, const FilePlaces& places, Mixer& mixer, RepeatControls& repeat,
             Form4Host& host, MessageBoxes& program_box, QMenu* priority_menu,
             const QStringList& time_servers)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), options_(options),
      places_(places), repeat_(repeat), host_(host), priority_menu_(priority_menu),
      volume_(mixer, options, *this, program_box, standard_box_) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("オプション"));
    // Closing this window never counts toward ending the application; closeEvent turns a close
    // into ok() anyway.
    setAttribute(Qt::WA_QuitOnClose, false);

    command1_ = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("Command1"));
    auto* command2 =
        named(new QPushButton(QStringLiteral("位置を初期化"), this), QStringLiteral("Command2"));
    auto* command4 =
        named(new QPushButton(QStringLiteral("関連付け"), this), QStringLiteral("Command4"));
    auto* command5 =
        named(new QPushButton(QStringLiteral("優先度：通常"), this), QStringLiteral("Command5"));
    // Without a priority menu the button stays disabled, and a disabled button emits no clicked,
    // so the handler below dereferences priority_menu_ only when it is set.
    command5->setEnabled(priority_menu_ != nullptr);
    if (priority_menu_)
        new PriorityMenu(priority_menu_, command5, &set_priority_class);

    combo1_ = named(new QComboBox(this), QStringLiteral("Combo1"));
    combo1_->addItems(time_servers);
    // With no servers the box stays empty and disabled, and time_server() then returns an empty
    // string.
    combo1_->setEnabled(!time_servers.isEmpty());
    auto* server_row = new QHBoxLayout;
    server_row->addWidget(new QLabel(QStringLiteral("時刻サーバ："), this));
    server_row->addWidget(combo1_, 1);

    auto* clock_and_shaping = new QVBoxLayout;
    clock_and_shaping->addLayout(server_row);
    clock_and_shaping->addWidget(build_clock());
    auto* next_start =
        named(new QGroupBox(QStringLiteral("この設定は次回起動時に適用されます。"), this),
              QStringLiteral("Frame_next_start"));
    auto* next_layout = new QVBoxLayout(next_start);
    // Check6 and Check7 get no handler and keep their unchecked default; they matter only when
    // read through checked(), because they take effect at the next start.
    for (const auto& [box, caption] : {std::pair{Check6, u"メインフォームの透過機能無効"},
                                       std::pair{Check7, u"ムービーフォームの透過機能無効"}}) {
        auto* check = named(new QCheckBox(QString::fromUtf16(caption), next_start),
                            QStringLiteral("Check%1").arg(box));
        // Box numbers start at 1, so box n lives at index n - 1; Check6 is slot 5.
        checks_[static_cast<std::size_t>(box - 1)] = check;
        next_layout->addWidget(check);
    }
    clock_and_shaping->addWidget(next_start);
    clock_and_shaping->addWidget(build_volume());
    clock_and_shaping->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(build_general());
    columns->addLayout(clock_and_shaping, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command5);
    buttons->addWidget(command4);
    buttons->addWidget(command2);
    buttons->addStretch(1);
    buttons->addWidget(command1_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // The dialog follows its contents: the device's name arrives only when the mixer is read.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(command1_, &QPushButton::clicked, this, &Form4::ok);
    connect(command2, &QPushButton::clicked, this, [this] { host_.reset_window_positions(); });
    connect(command4, &QPushButton::clicked, this, &Form4::associations_requested);
    connect(command5, &QPushButton::clicked, this, [this] {
        // Focus goes to OK first, and the menu opens at the mouse position rather than under the
        // button.
        command1_->setFocus();
        priority_menu_->popup(QCursor::pos());
    });
    // Changes made on the repeat side elsewhere in the player are mirrored back into the three
    // repeat controls.
    connect(&repeat_, &RepeatControls::mode_applied, this, &Form4::show_repeat_mode);
    // This must follow build_general(), since it touches checks_[Check3 - 1], option1_ and
    // option2_.
    show_repeat_mode();
    add_options_tooltips(this);
}

Form4::~Form4() = default;

QWidget* Form4::build_general() {
    auto* frame = named(new QGroupBox(QStringLiteral("一般設定"), this), QStringLiteral("Frame1"));
    auto* layout = new QVBoxLayout(frame);
    // Each box is stored by its number, so the order of calls decides only the layout, not the
    // slot; the third argument is the box's starting state.
    const auto add_check = [&](Check box, const char16_t* caption, bool on) {
        auto* check = named(new QCheckBox(QString::fromUtf16(caption), frame),
                            QStringLiteral("Check%1").arg(box));
        check->setChecked(on);
        checks_[static_cast<std::size_t>(box - 1)] = check;
        layout->addWidget(check);
        return check;
    };
    add_check(Check1, u"常に手前に表示", false);
    add_check(Check2, u"ロード後自動再生", false);
    QCheckBox* check3 = add_check(Check3, u"リピート再生", false);
    option1_ = named(new QRadioButton(QStringLiteral("一曲"), frame), QStringLiteral("Option1"));
    option2_ = named(new QRadioButton(QStringLiteral("全曲"), frame), QStringLiteral("Option2"));
    auto* repeat_row = new QHBoxLayout;
    // The spacing indents the two repeat choices under "リピート再生".
    repeat_row->addSpacing(20);
    repeat_row->addWidget(option1_);
    repeat_row->addWidget(option2_);
    repeat_row->addStretch(1);
    layout->addLayout(repeat_row);
    add_check(Check4, u"文章を一瞬で表示する", false);
    add_check(Check5, u"縦横比を保つ", true);
    add_check(Check8, u"無効な拡張子を認識しない （複数登録時）", true);
    add_check(Check9, u"スムージング", true);
    QCheckBox* check10 = add_check(Check10, u"デスクトップにショートカット作成", false);
    add_check(Check11, u"カラオケ無効", false);

    karaoke_sk_ = named(new QScrollBar(Qt::Horizontal, frame), QStringLiteral("karaoke_sk"));
    karaoke_sk_->setRange(kKaraokeSpeedMin, kKaraokeSpeedMax);
    karaoke_sk_->setPageStep(kKaraokeSpeedPage);
    karaoke_sk_->setValue(kKaraokeSpeedStart);
    layout->addWidget(new QLabel(QStringLiteral("カラオケ速度微調整"), frame));
    auto* speed_row = new QHBoxLayout;
    speed_row->addWidget(new QLabel(QStringLiteral("遅"), frame));
    speed_row->addWidget(karaoke_sk_, 1);
    speed_row->addWidget(new QLabel(QStringLiteral("早"), frame));
    layout->addLayout(speed_row);
    layout->addStretch(1);

    // toggled covers user clicks and set_checked(Check3, ...) alike, so repeat_ learns each new
    // state; show_repeat_mode blocks signals so its own updates do not come back here.
    connect(check3, &QCheckBox::toggled, this, [this](bool on) { repeat_.set_repeat_on(on); });
    connect(check10, &QCheckBox::toggled, this, &Form4::shortcut_clicked);
    // clicked rather than toggled: only a real choice calls repeat_, not the unchecking of the
    // other button or a programmatic setChecked.
    connect(option1_, &QRadioButton::clicked, this, [this] { repeat_.select_one(); });
    connect(option2_, &QRadioButton::clicked, this, [this] { repeat_.select_all(); });
    return frame;
}

QWidget* Form4::build_clock() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Index 0 is "英語" or "24時間表記" and 1 is "日本語" or "12時間表記"; the index is stored in options_ as
    // it is.
    layout->addWidget(choice_frame(row, QStringLiteral("曜日"), QStringLiteral("Option3"), option3_,
                                   {QStringLiteral("英語"), QStringLiteral("日本語")},
                                   [this](int i) { options_.weekday_language = i; }));
    layout->addWidget(choice_frame(row, QStringLiteral("時刻"), QStringLiteral("Option4"), option4_,
                                   {QStringLiteral("24時間表記"), QStringLiteral("12時間表記")},
                                   [this](int i) { options_.hour_style = i; }));
    return row;
}

QWidget* Form4::build_volume() {
    auto* box = new QWidget(this);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    label1_ = named(new QLabel(QStringLiteral("音量："), box), QStringLiteral("Label1"));
    slider1_ = named(new QSlider(Qt::Horizontal, box), QStringLiteral("Slider1"));
    // This is the starting range only; show_volume replaces it with the range the mixer reports.
    slider1_->setRange(0, kMixerVolumeMax);
    // Keys move the volume by 1 % and 10 % steps.
    slider1_->setSingleStep(kMixerVolumeMax / 100);
    slider1_->setPageStep(kMixerVolumeMax / 10);
    label3_ = named(new QLabel(QStringLiteral("0"), box), QStringLiteral("Label3"));
    // The label is wide enough for "100", so its width does not change with the value, which under
    // the fixed-size layout would resize the whole dialog.
    label3_->setMinimumWidth(label3_->fontMetrics().horizontalAdvance(QStringLiteral("100")));
    auto* label5 =
        named(new QLabel(QStringLiteral("オーディオデバイス："), box), QStringLiteral("Label5"));
    command3_ = named(new QPushButton(box), QStringLiteral("Command3"));
    label6_ = named(new QLabel(QStringLiteral("現在選択されているオーディオデバイス："), box),
                    QStringLiteral("Label6"));
    layout->addWidget(label1_, 0, 0);
    layout->addWidget(slider1_, 0, 1);
    layout->addWidget(label3_, 0, 2);
    layout->addWidget(label5, 1, 0);
    layout->addWidget(command3_, 1, 1, 1, 2);
    layout->addWidget(label6_, 2, 0, 1, 3);

    pp3_ = named(new QMenu(this), QStringLiteral("pp3"));
    // There is one entry per possible device, and only device 0 shows until show_device_menu
    // reveals the entries that have a caption.
    for (int i = 0; i < kMixerDeviceLimit; ++i) {
        QAction* entry = pp3_->addAction(QStringLiteral("デバイス%1：").arg(i));
        entry->setObjectName(QStringLiteral("dev(%1)").arg(i));
        entry->setVisible(i == 0);
        dev_[static_cast<std::size_t>(i)] = entry;
        connect(entry, &QAction::triggered, this, [this, i] { volume_.choose_device(i); });
    }
    connect(command3_, &QPushButton::clicked, this, &Form4::pop_device_menu);
    // valueChanged fires for drags, keys and clicks alike; show_volume blocks it, so values coming
    // from the mixer are not written back.
    connect(slider1_, &QSlider::valueChanged, this,
            [this](int value) { volume_.slider_moved(value); });
    return box;
}

void Form4::pop_device_menu() {
    command1_->setFocus();
    pp3_->popup(QCursor::pos());
}

void Form4::show_repeat_mode() {
    // Blocking keeps these updates from calling repeat_ back, which would emit mode_applied again.
    const QSignalBlocker check_blocker(checks_[Check3 - 1]);
    const QSignalBlocker one_blocker(option1_);
    const QSignalBlocker all_blocker(option2_);
    checks_[Check3 - 1]->setChecked(repeat_.repeat_on());
    option1_->setChecked(repeat_.one_selected());
    // Exactly one of the two is checked, matching one_selected().
    option2_->setChecked(!repeat_.one_selected());
    option1_->setEnabled(repeat_.options_enabled());
    option2_->setEnabled(repeat_.options_enabled());
}

void Form4::open_dialog() {
    // The volume is prepared and the other windows are disabled while the dialog is open; ok()
    // undoes both.
    volume_.prepare();
    host_.set_windows_enabled(false);
    const bool on_top = host_.always_on_top();
    // Check1 is refreshed from the host on every opening, so a change made through the main menu
    // shows here.
    checks_[Check1 - 1]->setChecked(on_top);
    // The desktop folder is looked up once; while it is unknown the box stays as it was.
    if (label2_.isEmpty())
        label2_ = desktop_folder();
    if (!label2_.isEmpty())
        checks_[Check10 - 1]->setChecked(QFileInfo::exists(shortcut_path(label2_, kExecutable)));
    // Changing window flags hides a visible widget, so the flag is set before show(); raise() and
    // activateWindow() then bring the dialog to the front.
    setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    show();
    raise();
    activateWindow();
}

void Form4::shortcut_clicked(bool on) {
    // This is the same lazy lookup as in open_dialog; without a desktop folder nothing is done on
    // disk, while the box keeps its new state.
    if (label2_.isEmpty())
        label2_ = desktop_folder();
    if (label2_.isEmpty())
        return;
    // The program folder is passed along only when making the launcher; deleting needs just the
    // desktop folder and the name.
    if (on)
        create_desktop_shortcut(label2_, places_.program_folder(), kExecutable);
    else
        delete_desktop_shortcut(label2_, kExecutable);
}

void Form4::ok() {
    // The dialog is hidden first; the host then applies Check1 and the chosen device is reopened,
    // and only after that are the other windows enabled again.
    hide();
    host_.apply_always_on_top(checks_[Check1 - 1]->isChecked());
    volume_.reopen();
    host_.set_windows_enabled(true);
}

void Form4::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the widget, so hiding goes through ok() instead;
    // the isVisible test keeps a second close from running ok() twice.
    event->ignore();
    if (isVisible())
        ok();
}

bool Form4::checked(Check box) const {
    // at() checks the slot, so a value outside 1..11 throws std::out_of_range instead of reading
    // past the array.
    return checks_.at(static_cast<std::size_t>(box - 1))->isChecked();
}

void Form4::set_checked(Check box, bool on) {
    // setChecked emits toggled only when the state really changes, so the box's handler runs just
    // then.
    checks_.at(static_cast<std::size_t>(box - 1))->setChecked(on);
}

int Form4::karaoke_speed() const {
    return karaoke_sk_->value();
}

void Form4::set_karaoke_speed(int value) {
    // The scroll bar clamps values to its range: 250 is stored as 200 and 50 as 100.
    karaoke_sk_->setValue(value);
}

void Form4::select_clock_choices(int hour_style, int weekday_language) {
    // click() checks the button and emits clicked, so the frame's handler writes the value into
    // options_. Any nonzero value picks the second choice, so hour_style 2 selects "12時間表記".
    option4_[hour_style != 0 ? 1 : 0]->click();
    option3_[weekday_language != 0 ? 1 : 0]->click();
}

QString Form4::time_server() const {
    return combo1_->currentText();
}

void Form4::show_volume(int minimum, int maximum, int value) {
    const QSignalBlocker blocker(slider1_);
    // Both the range and the value come from the mixer reading; with signals blocked, slider_moved
    // is not called for them.
    slider1_->setRange(minimum, maximum);
    slider1_->setValue(value);
}

void Form4::set_volume_enabled(bool on) {
    // The device label and button stay enabled, so another device can still be chosen while the
    // volume is unavailable.
    for (QWidget* control : std::initializer_list<QWidget*>{slider1_, label1_, label3_})
        control->setEnabled(on);
}

void Form4::show_percentage(const QString& text) {
    label3_->setText(text);
}

void Form4::show_device_menu(const DeviceMenu& menu) {
    for (std::size_t i = 0; i < dev_.size(); ++i) {
        const QString& caption = menu.captions[i];
        // Entry 0 is always shown; an empty caption hides the entry and leaves its old text in
        // place.
        dev_[i]->setVisible(i == 0 || !caption.isEmpty());
        if (!caption.isEmpty())
            dev_[i]->setText(caption);
    }
}

void Form4::show_device_caption(const QString& caption) {
    command3_->setText(caption);
}

void Form4::show_device_name(const QString& name) {
    label6_->setText(name);
}

} // namespace qub
