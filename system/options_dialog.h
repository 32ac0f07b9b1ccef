#pragma once

#include "common/option_changes.h"
#include "common/player_state.h"
#include "playlist/repeat_controls.h"
#include "system/process_priority.h"
#include "system/standard_message_box.h"
#include "system/volume_controls.h"

#include <QWidget>
#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;

namespace qub {

class PriorityMenu;

// What the options dialog asks of the player around it.
class OptionsDialogPort {
public:
    virtual ~OptionsDialogPort() = default;
    // The main window, the tray window and, while it is open, the playlist window.
    virtual void set_windows_enabled(bool on) = 0;
    // "位置を初期化": brings the player's windows back on screen.
    virtual void reset_window_positions() = 0;
};

// The options dialog "オプション": it shows the options record when it opens and writes each
// choice into it the moment the choice changes, except "常に手前に表示", which "OK" applies; it
// also sets the volume of the chosen audio device. "OK" opens the chosen device and closes the
// dialog. While it is open the player's other windows are disabled. A close asked for by the
// window manager counts as "OK", so the other windows never stay disabled.
class OptionsDialog final : public QWidget, private VolumeView {
    Q_OBJECT
public:
    // The sound plays where sound_output says; program_box is the program's own message box;
    // priority_menu pops up under "優先度：通常"; time_servers fill the time server box.
    OptionsDialog(OptionState& options, OptionChanges& changes, const FilePlaces& places,
                  Mixer& mixer, SoundOutputPort& sound_output, TimeSource& time,
                  RepeatControls& repeat, OptionsDialogPort& port, MessageBoxes& program_box,
                  QMenu* priority_menu = nullptr, const QStringList& time_servers = {});
    ~OptionsDialog() override;

    // "オプション(&O)".
    void open_dialog();
    // "OK".
    void ok();

    VolumeControls& volume() { return volume_; }
    PriorityChoice& priority() { return priority_; }

Q_SIGNALS:
    // "関連付け".
    void associations_requested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A box that shows and writes one option of the record.
    struct OptionBox {
        QCheckBox* box;
        bool OptionState::*option;
    };

    void show_volume(int minimum, int maximum, int value) override;
    void set_volume_enabled(bool on) override;
    void show_percentage(const QString& text) override;
    void show_device_menu(const DeviceMenu& menu) override;
    void show_device_caption(const QString& caption) override;
    void show_device_name(const QString& name) override;

    QWidget* build_general();
    QWidget* build_clock();
    QWidget* build_shaping();
    QWidget* build_volume();
    QCheckBox* add_option_box(QWidget* parent, const char16_t* name, const char16_t* caption,
                              bool OptionState::*option);
    void show_options();
    void show_repeat_mode();
    void pop_device_menu();
    // "デスクトップにショートカット作成" changed: the launcher is made or deleted.
    void shortcut_clicked(bool on);

    OptionState& options_;
    OptionChanges& changes_;
    const FilePlaces& places_;
    RepeatControls& repeat_;
    OptionsDialogPort& port_;
    QMenu* priority_menu_;
    std::vector<OptionBox> option_boxes_;
    QCheckBox* always_on_top_box_ = nullptr;
    QCheckBox* smoothing_box_ = nullptr;
    QCheckBox* main_shaping_box_ = nullptr;
    QCheckBox* movie_shaping_box_ = nullptr;
    QCheckBox* repeat_box_ = nullptr;
    QCheckBox* shortcut_box_ = nullptr;
    QRadioButton* repeat_one_ = nullptr; // "一曲"
    QRadioButton* repeat_all_ = nullptr; // "全曲"
    QScrollBar* karaoke_speed_ = nullptr;
    QComboBox* time_server_box_ = nullptr;
    std::array<QRadioButton*, 2> weekday_choices_{}; // "英語", "日本語"
    std::array<QRadioButton*, 2> clock_choices_{};   // "24時間表記", "12時間表記"
    QSlider* volume_slider_ = nullptr;
    QLabel* volume_caption_ = nullptr;
    QLabel* volume_percent_ = nullptr;
    QLabel* device_name_ = nullptr;
    QPushButton* ok_button_ = nullptr;
    QPushButton* device_button_ = nullptr;
    QMenu* device_menu_ = nullptr;
    std::array<QAction*, kMixerDeviceLimit> device_entries_{};
    StandardMessageBoxes standard_box_{this};
    VolumeControls volume_;
    ProcessNice process_nice_;
    PriorityChoice priority_{options_, process_nice_};
    PriorityMenu* priority_view_ = nullptr; // with the priority menu
    QString desktop_folder_;                // once looked up
};

} // namespace qub
