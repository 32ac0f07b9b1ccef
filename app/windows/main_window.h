#pragma once

#include "app/windows/image_button.h"
#include "common/player_state.h"
#include "common/time_source.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <vector>

class QLabel;

namespace qub {

// The image buttons of the main window, in the order the skin names the transport buttons.
enum class Button {
    Play,
    Pause,
    Stop,
    Open,
    Rewind,
    FastForward,
    Next,
    Previous,
    Minimise,
    Exit,
    Menu,
    SkinVersion,
    Repeat,
};
inline constexpr int kButtonCount = 13;

// The main window: borderless and skinned. It paints what the skin gives it and turns mouse
// and keys into signals for the player; the player state it is handed is the only state.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Key releases wait on timers of `time`.
    MainWindow(PlayerState& state, TimeSource& time, QWidget* parent = nullptr);

    ImageButton* button(Button which) const { return buttons_[static_cast<size_t>(which)]; }
    QLabel* face() const { return face_; }
    QLabel* speech() const { return speech_; }
    QLabel* number() const { return number_; } // the time display
    QLabel* seek_bar() const { return seek_bar_; }
    ImageButton* seek_knob() const { return seek_knob_; }

    // The background picture; the window paints it and takes its size.
    void set_background(const QPixmap& picture);
    const QPixmap& background() const { return background_; }

    // The face pictures 1..N; index 0 is always the empty picture.
    void set_face_pictures(std::vector<QPixmap> pictures);
    QPixmap face_picture(int index) const;
    int face_picture_count() const { return static_cast<int>(face_pictures_.size()); }

    // Touch areas 1..N; index 0 is the template and never placed.
    QLabel* add_touch_area(const QRect& geometry);
    void remove_touch_areas();
    const std::vector<QLabel*>& touch_areas() const { return touch_areas_; }

Q_SIGNALS:
    void close_requested();
    // Touch area `area` (1 to N): a mouse button went down (1 left, 2 right, 4 middle), a
    // click, a double click.
    void touch_pressed(int area, int button);
    void touch_clicked(int area);
    void touch_double_clicked(int area);
    void key_down(int key);
    void key_up(int key);
    // A right click on the window or its face, speech or number display, at a global point.
    void context_menu_requested(const QPoint& global_pos);
    // The window became minimised, or came back from it (the window manager gave it back).
    void minimised_by_window_manager();
    void restored_by_window_manager();
    // Files or folders dropped on the window (or its face, speech or number display), in the
    // order the drop gives them.
    void paths_dropped(const QStringList& paths);
    // The seek bar and its knob, in their own pixels.
    void seek_bar_pressed(Qt::MouseButton button, double x);
    void seek_knob_pressed(Qt::MouseButton button, int x);
    void seek_knob_moved(Qt::MouseButtons buttons, int x);
    void seek_knob_released(Qt::MouseButton button);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint pointer_in(const QWidget* receiver, const QMouseEvent* event) const;
    void begin_drag(const QWidget* receiver, QMouseEvent* event);
    void continue_drag(const QWidget* receiver, QMouseEvent* event);

    PlayerState& state_;
    TimeSource& time_;
    std::array<ImageButton*, kButtonCount> buttons_{};
    QLabel* face_;
    QLabel* speech_;
    QLabel* number_;
    QLabel* seek_bar_;
    ImageButton* seek_knob_;
    QPixmap background_;
    std::vector<QPixmap> face_pictures_; // index 0 empty
    std::vector<QLabel*> touch_areas_;
    QPoint drag_anchor_; // twips: where in the window a drag took hold
    // Key releases wait briefly: a press of the same key at the release's time is the
    // keyboard's auto-repeat, and the key never went up.
    struct KeyRelease {
        std::unique_ptr<Timer> wait;
        quint64 time = 0;     // the release's event time
        bool pending = false; // the release waits
    };
    std::map<int, KeyRelease> key_releases_;
};

} // namespace qub
