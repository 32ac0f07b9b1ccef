#pragma once

#include "app/core/player_actions.h"
#include "app/windows/loading_window.h"
#include "app/windows/main_window.h"
#include "skin/face_animator.h"
#include "skin/skin_loader.h"
#include "skin/speech_writer.h"

#include <QHash>
#include <QPixmap>

namespace qub {

class MessageBox;
class MovieWindows;
class PlayerCore;
class TrayIcon;

// The face: still face pictures and animation frames.
class MainFaceView : public FaceView {
public:
    explicit MainFaceView(MainWindow& main_window) : main_window_(main_window) {}
    void show_face_picture(int number) override;
    void show_frame_file(const QString& path) override;
    void forget_frames() override { frames_.clear(); }

private:
    void show(const QPixmap& picture);
    MainWindow& main_window_;
    QHash<QString, QPixmap> frames_; // decoded frames by file, for the skin's lifetime
};

// The speech area.
class MainSpeechView : public SpeechView {
public:
    explicit MainSpeechView(MainWindow& main_window) : main_window_(main_window) {}
    void show_speech(const QString& shown) override;

private:
    MainWindow& main_window_;
};

// What a skin load asks of the rest of the player.
class SkinWindowPort {
public:
    virtual ~SkinWindowPort() = default;
    virtual void show_message(const QString& text, int style, const QString& title) = 0;
    virtual void end_program() = 0;
    // Which of the six repeat pictures the repeat button shows for the repeat options.
    virtual int repeat_picture_index() const = 0;
    // After the shaping, once the window is shown: the notification-area icon takes the new
    // icon, and the start-up speech or the resumed playback of a skin change follows.
    virtual void after_shown() = 0;
    // "#seekbar=" placed the bar: its scale is set for the track length.
    virtual void seek_bar_placed() = 0;
    // A movie window in use takes the new frame.
    virtual void refresh_movie_window() = 0;
};

// The rest of the player as a skin load reaches it. It only keeps references, so the parts may
// be built after it.
class MainSkinWindowPort final : public SkinWindowPort {
public:
    struct Parts {
        MessageBox& message_box;
        PlayerActions& player; // the orderly end
        PlayerCore& core;
        MovieWindows& movie;
        TrayIcon& tray;
    };
    explicit MainSkinWindowPort(const Parts& parts) : parts_(parts) {}

    void show_message(const QString& text, int style, const QString& title) override;
    void end_program() override;
    int repeat_picture_index() const override;
    void after_shown() override;
    void seek_bar_placed() override;
    void refresh_movie_window() override;

private:
    Parts parts_;
};

// The skin loader's view of the windows: the main window's controls, the loading window's
// splash log, the message box and the event loop; and the window shaping that ends every load.
class MainSkinWindow : public SkinWindow {
public:
    MainSkinWindow(PlayerState& state, MainWindow& main_window, LoadingWindow& loading_window,
                   SkinWindowPort& port);

    void reset_controls() override;
    bool set_background(const QString& path) override;
    bool set_window_icon(const QString& path) override;
    void install_font(const QString& path) override;
    bool set_repeat_button(const QPoint& at, const std::array<QString, 6>& pictures) override;
    bool set_seek_bar(const QPoint& at, const QString& bar, const QString& knob_normal,
                      const QString& knob_pressed) override;
    bool set_window_button(WindowButton button, const QPoint& at, const QString& normal,
                           const QString& pressed) override;
    bool set_face_pictures(const QStringList& paths) override;
    bool set_transport_pictures(const std::array<QString, 16>& normal_pressed) override;
    void place_transport_buttons(const std::array<QPoint, 8>& positions) override;
    void set_speech_area(const QRect& rect, const QColor& colour, double points) override;
    void set_number_display(const QRect& rect, const QColor& colour, const QString& font_name,
                            double points) override;
    void set_face_position(const QPoint& at) override;
    void add_touch_area(const QRect& rect) override;
    void set_number_text(const QString& text) override;
    void log(const QString& line) override;
    void set_log_red() override;
    void set_load_failed() override;
    void show_message(const QString& text, int style, const QString& title) override;
    void let_events_run() override;
    void show_loading_window() override;
    void refresh_movie_window() override;
    void shape_and_show() override; // toumei
    void end_program() override;

private:
    bool load_button(ImageButton* button, const QString& normal, const QString& pressed);

    PlayerState& state_;
    MainWindow& main_window_;
    LoadingWindow& loading_window_;
    SkinWindowPort& port_;
    QImage background_;
};

} // namespace qub
