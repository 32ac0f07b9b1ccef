#pragma once

#include "common/player_state.h"
#include "playlist/repeat_controls.h"
#include "system/standard_message_box.h"
#include "system/volume_controls.h"

#include <QWidget>
#include <array>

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

// What the options dialog asks of the player around it.
class Form4Host {
public:
    virtual ~Form4Host() = default;
    // The main window, the tray window and, while it is open, the playlist window.
    virtual void set_windows_enabled(bool on) = 0;
    // The check of the main menu item "常に手前に表示(&F)".
    virtual bool always_on_top() const = 0;
    // Checks or clears that item, makes the player's visible windows topmost or not, then hides
    // again the windows that must stay hidden.
    virtual void apply_always_on_top(bool on) = 0;
    // "位置を初期化": brings the player's windows back on screen.
    virtual void reset_window_positions() = 0;
};

// The options dialog "オプション": boxes that act the moment they change (or are read where they
// are used), the volume of the chosen audio device, and "OK", which applies the always-on-top
// choice, opens the chosen device and closes the dialog. While it is open the player's other
// windows are disabled. A close asked for by the window manager counts as "OK", so the other
// windows never stay disabled.
class Form4 final : public QWidget, private VolumeView {
    Q_OBJECT
public:
    // The check boxes by their number.
    enum Check {
        Check1 = 1, // "常に手前に表示"
        Check2,     // "ロード後自動再生"
        Check3,     // "リピート再生"
        Check4,     // "文章を一瞬で表示する"
        Check5,     // "縦横比を保つ"
        Check6,     // "メインフォームの透過機能無効"
        Check7,     // "ムービーフォームの透過機能無効"
        Check8,     // "無効な拡張子を認識しない （複数登録時）"
        Check9,     // "スムージング"
        Check10,    // "デスクトップにショートカット作成"
        Check11,    // "カラオケ無効"
    };

    // program_box is the program's own message box; priority_menu pops up under "優先度：通常";
    // time_servers fill the time server box.
    Form4(OptionState& options, const FilePlaces& places, Mixer& mixer, RepeatControls& repeat,
          Form4Host& host, MessageBoxes& program_box, QMenu* priority_menu = nullptr,
          const QStringList& time_servers = {});
    ~Form4() override;

    // "オプション(&O)".
    void open_dialog();
    // "OK".
    void ok();

    bool checked(Check box) const;
    // Sets a box as a click would, running its handler.
    void set_checked(Check box, bool on);
    int karaoke_speed() const;
    void set_karaoke_speed(int value);
    // The choices of the frames "時刻" (hour style) and "曜日" (weekday language).
    void select_clock_choices(int hour_style, int weekday_language);
    QString time_server() const;

    VolumeControls& volume() { return volume_; }

Q_SIGNALS:
    // "関連付け".
    void associations_requested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void show_volume(int minimum, int maximum, int value) override;
    void set_volume_enabled(bool on) override;
    void show_percentage(const QString& text) override;
    void show_device_menu(const DeviceMenu& menu) override;
    void show_device_caption(const QString& caption) override;
    void show_device_name(const QString& name) override;

    QWidget* build_general();
    QWidget* build_clock();
    QWidget* build_volume();
    void show_repeat_mode();
    void pop_device_menu();
    // "デスクトップにショートカット作成" changed: the launcher is made or deleted.
    void shortcut_clicked(bool on);

    OptionState& options_;
    const FilePlaces& places_;
    RepeatControls& repeat_;
    Form4Host& host_;
    QMenu* priority_menu_;
    std::array<QCheckBox*, 11> checks_{};
    QRadioButton* option1_ = nullptr; // "一曲"
    QRadioButton* option2_ = nullptr; // "全曲"
    QScrollBar* karaoke_sk_ = nullptr;
    QComboBox* combo1_ = nullptr;
    std::array<QRadioButton*, 2> option3_{}; // "英語", "日本語"
    std::array<QRadioButton*, 2> option4_{}; // "24時間表記", "12時間表記"
    QSlider* slider1_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label6_ = nullptr;
    QPushButton* command1_ = nullptr; // "OK"
    QPushButton* command3_ = nullptr; // the device button
    QMenu* pp3_ = nullptr;
    std::array<QAction*, kMixerDeviceLimit> dev_{};
    StandardMessageBoxes standard_box_{this};
    VolumeControls volume_;
    QString label2_; // the desktop folder, once looked up
};

} // namespace qub
