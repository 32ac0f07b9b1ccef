/*
 * Builds the options window and binds its controls to the shared OptionState record; most boxes
 * write their option as soon as they toggle. Some take other routes: always-on-top is applied only
 * by OK, smoothing goes through OptionChanges, repeat through RepeatControls, and the shaping
 * boxes store choices that take effect at the next start. The volume section is handed to volume_,
 * which is given the dialog itself; show_volume, show_percentage, show_device_menu and the other
 * show methods only display what they are given. open_dialog prepares the volume and disables the
 * other windows, and ok, also reached by closing the window, hides the dialog, reopens the mixer
 * and enables the windows again.
 */
#include "system/options_dialog.h"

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

// The karaoke speed scrollbar runs from 100 to 200, and a click in its trough moves it by 10.
constexpr int kKaraokeSpeedMin = 100;
constexpr int kKaraokeSpeedMax = 200;
constexpr int kKaraokeSpeedPage = 10;
// The program name used both to build and to find the desktop launcher's path.
const QString kExecutable = QStringLiteral("QUBmp");

// Names the widget and returns the same pointer, so a control can be created and named in one
// expression.
template <class W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// Two choices in a frame, the first selected; `second_chosen` runs with whether the second
// was the one clicked.
template <class F>
QGroupBox* choice_frame(QWidget* parent, const QString& title,
                        std::array<QRadioButton*, 2>& choices,
                        const std::array<const char16_t*, 2>& names,
                        const std::array<const char16_t*, 2>& captions, F second_chosen) {
    auto* frame = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(frame);
    for (std::size_t i = 0; i < 2; ++i) {
        auto* choice = named(new QRadioButton(QString::fromUtf16(captions[i]), frame),
                             QString::fromUtf16(names[i]));
        choices[i] = choice;
        layout->addWidget(choice);
        // i is captured by value, so each button reports its own index: only the second reports
        // true.
        QObject::connect(choice, &QRadioButton::clicked, frame,
                         [second_chosen, i] { second_chosen(i == 1); });
    }
    // The first choice starts checked; show_options later moves the check to the recorded choice.
    choices[0]->setChecked(true);
    return frame;
}

} // namespace

OptionsDialog::OptionsDialog(OptionState& options, OptionChanges& changes, const FilePlaces& places,
                             Mixer& mixer, SoundOutputPort& sound_output, TimeSource& time,
                             RepeatControls& repeat, OptionsDialogPort& port,
                             MessageBoxes& program_box, QMenu* priority_menu,
                             const QStringList& time_servers)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), options_(options),
      changes_(changes), places_(places), repeat_(repeat), port_(port),
      priority_menu_(priority_menu),
      volume_(mixer, options, *this, program_box, standard_box_, sound_output, time) {
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(QStringLiteral("オプション"));
    // This window is not counted when Qt decides whether closing the last window ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    ok_button_ = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("ok"));
    auto* reset_places = named(new QPushButton(QStringLiteral("位置を初期化"), this),
                               QStringLiteral("reset_places"));
    auto* associations =
        named(new QPushButton(QStringLiteral("関連付け"), this), QStringLiteral("associations"));
    auto* priority =
        named(new QPushButton(QStringLiteral("優先度：通常"), this), QStringLiteral("priority"));
    // Without a priority menu the button stays disabled and no PriorityMenu is made, so the click
    // handler below, which uses priority_menu_, cannot run.
    priority->setEnabled(priority_menu_ != nullptr);
    if (priority_menu_)
        priority_view_ = new PriorityMenu(priority_menu_, priority, priority_, standard_box_);

    // A server of the list, or one typed as HOST or HOST:PORT (a network may allow only its own).
    time_server_box_ = named(new QComboBox(this), QStringLiteral("time_server"));
    time_server_box_->setEditable(true);
    // Typed text is not added to the list; it only reaches the record through currentTextChanged,
    // trimmed, so " host:123 " is stored as "host:123".
    time_server_box_->setInsertPolicy(QComboBox::NoInsert);
    time_server_box_->addItems(time_servers);
    connect(time_server_box_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { options_.time_server = text.trimmed(); });
    auto* server_row = new QHBoxLayout;
    server_row->addWidget(new QLabel(QStringLiteral("時刻サーバ："), this));
    server_row->addWidget(time_server_box_, 1);

    auto* clock_and_shaping = new QVBoxLayout;
    clock_and_shaping->addLayout(server_row);
    clock_and_shaping->addWidget(build_clock());
    clock_and_shaping->addWidget(build_shaping());
    clock_and_shaping->addWidget(build_volume());
    clock_and_shaping->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(build_general());
    columns->addLayout(clock_and_shaping, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(priority);
    buttons->addWidget(associations);
    buttons->addWidget(reset_places);
    buttons->addStretch(1);
    buttons->addWidget(ok_button_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // The dialog follows its contents: the device's name arrives only when the mixer is read.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_button_, &QPushButton::clicked, this, &OptionsDialog::ok);
    connect(reset_places, &QPushButton::clicked, this, [this] { port_.reset_window_positions(); });
    connect(associations, &QPushButton::clicked, this, &OptionsDialog::associations_requested);
    connect(priority, &QPushButton::clicked, this, [this] {
        ok_button_->setFocus();
        priority_menu_->popup(QCursor::pos());
    });
    // Repeat changes made elsewhere redraw the repeat controls here.
    connect(&repeat_, &RepeatControls::mode_applied, this, &OptionsDialog::show_repeat_mode);
    // Controls take the record's values before the tooltips are attached.
    show_options();
    show_repeat_mode();
    add_options_tooltips(this);
}

OptionsDialog::~OptionsDialog() = default;

// The parent must already have a layout. A null option leaves the box unbound, so the caller
// connects its own handler and show_options sets the box by name.
QCheckBox* OptionsDialog::add_option_box(QWidget* parent, const char16_t* name,
                                         const char16_t* caption, bool OptionState::*option) {
    auto* box = named(new QCheckBox(QString::fromUtf16(caption), parent), QString::fromUtf16(name));
    parent->layout()->addWidget(box);
    if (option) {
        option_boxes_.push_back({box, option});
        // Every toggle writes the record at once; show_options blocks signals so that loading
        // values does not write them back.
        connect(box, &QCheckBox::toggled, this, [this, option](bool on) { options_.*option = on; });
    }
    return box;
}

QWidget* OptionsDialog::build_general() {
    auto* frame = named(new QGroupBox(QStringLiteral("一般設定"), this), QStringLiteral("general"));
    auto* layout = new QVBoxLayout(frame);
    // Applied by "OK", not as it is clicked.
    always_on_top_box_ = add_option_box(frame, u"always_on_top", u"常に手前に表示", nullptr);
    add_option_box(frame, u"auto_play", u"ロード後自動再生", &OptionState::auto_play);
    repeat_box_ = add_option_box(frame, u"repeat", u"リピート再生", nullptr);
    repeat_one_ =
        named(new QRadioButton(QStringLiteral("一曲"), frame), QStringLiteral("repeat_one"));
    repeat_all_ =
        named(new QRadioButton(QStringLiteral("全曲"), frame), QStringLiteral("repeat_all"));
    auto* repeat_row = new QHBoxLayout;
    repeat_row->addSpacing(20);
    repeat_row->addWidget(repeat_one_);
    repeat_row->addWidget(repeat_all_);
    repeat_row->addStretch(1);
    layout->addLayout(repeat_row);
    add_option_box(frame, u"text_at_once", u"文章を一瞬で表示する", &OptionState::text_at_once);
    add_option_box(frame, u"keep_aspect", u"縦横比を保つ", &OptionState::keep_aspect);
    add_option_box(frame, u"extension_filter", u"無効な拡張子を認識しない （複数登録時）",
                   &OptionState::extension_filter);
    smoothing_box_ = add_option_box(frame, u"smoothing", u"スムージング", nullptr);
    shortcut_box_ =
        add_option_box(frame, u"desktop_shortcut", u"デスクトップにショートカット作成", nullptr);
    add_option_box(frame, u"karaoke_off", u"カラオケ無効", &OptionState::karaoke_off);

    karaoke_speed_ = named(new QScrollBar(Qt::Horizontal, frame), QStringLiteral("karaoke_speed"));
    karaoke_speed_->setRange(kKaraokeSpeedMin, kKaraokeSpeedMax);
    karaoke_speed_->setPageStep(kKaraokeSpeedPage);
    layout->addWidget(new QLabel(QStringLiteral("カラオケ速度微調整"), frame));
    auto* speed_row = new QHBoxLayout;
    speed_row->addWidget(new QLabel(QStringLiteral("遅"), frame));
    speed_row->addWidget(karaoke_speed_, 1);
    speed_row->addWidget(new QLabel(QStringLiteral("早"), frame));
    layout->addLayout(speed_row);
    layout->addStretch(1);

    // The repeat box goes through repeat_, whose mode_applied signal redraws the box and its two
    // choices.
    connect(repeat_box_, &QCheckBox::toggled, this, [this](bool on) { repeat_.set_repeat_on(on); });
    connect(smoothing_box_, &QCheckBox::toggled, this,
            [this](bool on) { changes_.set_smoothing(on); });
    connect(shortcut_box_, &QCheckBox::toggled, this, &OptionsDialog::shortcut_clicked);
    connect(repeat_one_, &QRadioButton::clicked, this, [this] { repeat_.select_one(); });
    connect(repeat_all_, &QRadioButton::clicked, this, [this] { repeat_.select_all(); });
    connect(karaoke_speed_, &QScrollBar::valueChanged, this,
            [this](int value) { options_.karaoke_speed = value; });
    return frame;
}

QWidget* OptionsDialog::build_clock() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(choice_frame(
        row, QStringLiteral("曜日"), weekday_choices_, {u"weekdays_english", u"weekdays_japanese"},
        {u"英語", u"日本語"}, [this](bool second) { options_.japanese_weekdays = second; }));
    layout->addWidget(choice_frame(row, QStringLiteral("時刻"), clock_choices_,
                                   {u"clock_24_hour", u"clock_12_hour"},
                                   {u"24時間表記", u"12時間表記"},
                                   [this](bool second) { options_.twelve_hour_clock = second; }));
    return row;
}

// Saved at once, in force from the next start.
QWidget* OptionsDialog::build_shaping() {
    auto* frame = named(new QGroupBox(QStringLiteral("この設定は次回起動時に適用されます。"), this),
                        QStringLiteral("next_start"));
    // Created with the frame as parent so that add_option_box finds it through parent->layout().
    new QVBoxLayout(frame);
    main_shaping_box_ =
        add_option_box(frame, u"main_shaping_off", u"メインフォームの透過機能無効", nullptr);
    movie_shaping_box_ =
        add_option_box(frame, u"movie_shaping_off", u"ムービーフォームの透過機能無効", nullptr);
    connect(main_shaping_box_, &QCheckBox::toggled, this,
            [this](bool on) { options_.shaping_chosen.main_off = on; });
    connect(movie_shaping_box_, &QCheckBox::toggled, this,
            [this](bool on) { options_.shaping_chosen.movie_off = on; });
    return frame;
}

QWidget* OptionsDialog::build_volume() {
    auto* box = new QWidget(this);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    volume_caption_ =
        named(new QLabel(QStringLiteral("音量："), box), QStringLiteral("volume_caption"));
    volume_slider_ = named(new QSlider(Qt::Horizontal, box), QStringLiteral("volume"));
    volume_slider_->setRange(0, kMixerVolumeMax);
    // Keys move the volume by 1 % and 10 % steps.
    volume_slider_->setSingleStep(kMixerVolumeMax / 100);
    volume_slider_->setPageStep(kMixerVolumeMax / 10);
    volume_percent_ = named(new QLabel(QStringLiteral("0"), box), QStringLiteral("volume_percent"));
    // Wide enough for "100", so the fixed-size dialog does not change width as the percentage
    // changes.
    volume_percent_->setMinimumWidth(
        volume_percent_->fontMetrics().horizontalAdvance(QStringLiteral("100")));
    auto* device_caption = named(new QLabel(QStringLiteral("オーディオデバイス："), box),
                                 QStringLiteral("device_caption"));
    device_button_ = named(new QPushButton(box), QStringLiteral("device"));
    device_name_ = named(new QLabel(QStringLiteral("現在選択されているオーディオデバイス："), box),
                         QStringLiteral("device_name"));
    layout->addWidget(volume_caption_, 0, 0);
    layout->addWidget(volume_slider_, 0, 1);
    layout->addWidget(volume_percent_, 0, 2);
    layout->addWidget(device_caption, 1, 0);
    layout->addWidget(device_button_, 1, 1, 1, 2);
    layout->addWidget(device_name_, 2, 0, 1, 3);

    device_menu_ = named(new QMenu(this), QStringLiteral("device_menu"));
    // One entry per device number 0 to 9; only device 0 shows until show_device_menu reveals the
    // devices that have names.
    for (int i = 0; i < kMixerDeviceLimit; ++i) {
        QAction* entry = device_menu_->addAction(QStringLiteral("デバイス%1：").arg(i));
        entry->setObjectName(QStringLiteral("device(%1)").arg(i));
        entry->setVisible(i == 0);
        device_entries_[static_cast<std::size_t>(i)] = entry;
        connect(entry, &QAction::triggered, this, [this, i] { volume_.choose_device(i); });
    }
    connect(device_button_, &QPushButton::clicked, this, &OptionsDialog::pop_device_menu);
    connect(volume_slider_, &QSlider::valueChanged, this,
            [this](int value) { volume_.slider_moved(value); });
    return box;
}

void OptionsDialog::pop_device_menu() {
    ok_button_->setFocus();
    device_menu_->popup(QCursor::pos());
}

// The controls take the record's values; showing them writes nothing back.
void OptionsDialog::show_options() {
    const auto show = [](QAbstractButton* control, bool on) {
        const QSignalBlocker blocker(control);
        control->setChecked(on);
    };
    for (const OptionBox& entry : option_boxes_)
        show(entry.box, options_.*entry.option);
    show(always_on_top_box_, options_.always_on_top);
    show(smoothing_box_, options_.smoothing);
    show(main_shaping_box_, options_.shaping_chosen.main_off);
    show(movie_shaping_box_, options_.shaping_chosen.movie_off);
    // The two radio buttons of a frame share a parent and are auto-exclusive, so checking the
    // recorded one clears the other.
    show(weekday_choices_[options_.japanese_weekdays ? 1 : 0], true);
    show(clock_choices_[options_.twelve_hour_clock ? 1 : 0], true);
    const QSignalBlocker speed_blocker(karaoke_speed_);
    karaoke_speed_->setValue(options_.karaoke_speed);
    const QSignalBlocker server_blocker(time_server_box_);
    // With no stored server, the first listed one is shown, but signals are blocked, so the record
    // keeps its empty value.
    if (!options_.time_server.isEmpty())
        time_server_box_->setCurrentText(options_.time_server);
    else if (time_server_box_->count() > 0)
        time_server_box_->setCurrentIndex(0);
    if (priority_view_)
        priority_view_->show_choice();
}

void OptionsDialog::show_repeat_mode() {
    const QSignalBlocker check_blocker(repeat_box_);
    const QSignalBlocker one_blocker(repeat_one_);
    const QSignalBlocker all_blocker(repeat_all_);
    repeat_box_->setChecked(repeat_.repeat_on());
    repeat_one_->setChecked(repeat_.one_selected());
    // Exactly one of the two choices is checked; whether either can be used depends on repeat_.
    repeat_all_->setChecked(!repeat_.one_selected());
    repeat_one_->setEnabled(repeat_.options_enabled());
    repeat_all_->setEnabled(repeat_.options_enabled());
}

void OptionsDialog::open_dialog() {
    // The volume is prepared before the dialog is filled and shown, and the other windows stay
    // disabled until ok.
    volume_.prepare();
    port_.set_windows_enabled(false);
    show_options();
    // The desktop folder is looked up once; while it is unknown the box stays as it was.
    if (desktop_folder_.isEmpty())
        desktop_folder_ = desktop_folder();
    if (!desktop_folder_.isEmpty())
        shortcut_box_->setChecked(QFileInfo::exists(shortcut_path(desktop_folder_, kExecutable)));
    // The flag is set before show(), because changing window flags hides a visible window.
    setWindowFlag(Qt::WindowStaysOnTopHint, options_.always_on_top);
    show();
    raise();
    activateWindow();
}

// A launcher that cannot be made is said so, and the box goes back to clear.
void OptionsDialog::shortcut_clicked(bool on) {
    if (desktop_folder_.isEmpty())
        desktop_folder_ = desktop_folder();
    if (!on) {
        // With no known desktop folder, there is no launcher to delete.
        if (!desktop_folder_.isEmpty())
            delete_desktop_shortcut(desktop_folder_, kExecutable);
        return;
    }
    const ShortcutOutcome outcome =
        create_desktop_shortcut(desktop_folder_, places_.program_folder(), kExecutable);
    if (outcome == ShortcutOutcome::Made)
        return;
    {
        // Blocked so that clearing the box does not call this handler again with false.
        const QSignalBlocker blocker(shortcut_box_);
        shortcut_box_->setChecked(false);
    }
    standard_box_.message_box(shortcut_failure_text(outcome, desktop_folder_), kStyleExclamation,
                              QStringLiteral("デスクトップにショートカット作成"));
}

void OptionsDialog::ok() {
    hide();
    // Always-on-top is applied only here, from the box's state when the dialog closes.
    changes_.set_always_on_top(always_on_top_box_->isChecked());
    volume_.reopen();
    port_.set_windows_enabled(true);
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
    // The close is ignored, so the dialog is only hidden, through the same steps as OK; when
    // already hidden, nothing happens.
    event->ignore();
    if (isVisible())
        ok();
}

void OptionsDialog::show_volume(int minimum, int maximum, int value) {
    // Blocked so that showing the device's volume does not reach slider_moved as if the user had
    // moved it.
    const QSignalBlocker blocker(volume_slider_);
    volume_slider_->setRange(minimum, maximum);
    volume_slider_->setValue(value);
}

void OptionsDialog::set_volume_enabled(bool on) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{volume_slider_, volume_caption_, volume_percent_})
        control->setEnabled(on);
}

void OptionsDialog::show_percentage(const QString& text) {
    volume_percent_->setText(text);
}

void OptionsDialog::show_device_menu(const DeviceMenu& menu) {
    for (std::size_t i = 0; i < device_entries_.size(); ++i) {
        const QString& caption = menu.captions[i];
        // Entry 0 stays visible even without a name; an empty caption leaves an entry's earlier
        // text in place.
        device_entries_[i]->setVisible(i == 0 || !caption.isEmpty());
        if (!caption.isEmpty())
            device_entries_[i]->setText(caption);
    }
}

void OptionsDialog::show_device_caption(const QString& caption) {
    device_button_->setText(caption);
}

void OptionsDialog::show_device_name(const QString& name) {
    device_name_->setText(name);
}

} // namespace qub
