#pragma once

#include "common/player_state.h"
#include "skin/skin_file.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <vector>

namespace qub {

class FaceAnimator;
class TouchAreas;

// What a skin leaves behind besides the controls, the face, the touch areas and the player
// state's skin fields.
struct SkinTables {
    std::array<QImage, 9> movie_frames; // fm5p: the skin's pieces; a null one = the built-in piece
    QString beat_face;                  // "#beat="; empty: the face ignores the beat
    QString good_night_text;            // "#goodnight"; empty: the built-in line
};

// What the loader needs of the windows: the main window's controls, the loading window's log,
// the message box and the event loop. Every set_* that loads pictures returns false when one
// cannot be loaded (a load error).
class SkinWindow {
public:
    virtual ~SkinWindow() = default;

    // The resets before a skin is read: the menu, exit, minimise and skin-version buttons, the
    // seek bar and the repeat button are hidden, the face is emptied, the window gets the
    // program's own icon, and the touch areas are removed.
    virtual void reset_controls() = 0;

    virtual bool set_background(const QString& path) = 0;
    virtual bool set_window_icon(const QString& path) = 0;
    virtual void install_font(const QString& path) = 0; // failures are ignored
    virtual bool set_repeat_button(const QPoint& at, const std::array<QString, 6>& pictures) = 0;
    virtual bool set_seek_bar(const QPoint& at, const QString& bar, const QString& knob_normal,
                              const QString& knob_pressed) = 0;
    virtual bool set_window_button(WindowButton button, const QPoint& at, const QString& normal,
                                   const QString& pressed) = 0;
    virtual bool set_face_pictures(const QStringList& paths) = 0;
    virtual bool set_transport_pictures(const std::array<QString, 16>& normal_pressed) = 0;
    virtual void place_transport_buttons(const std::array<QPoint, 8>& positions) = 0;
    virtual void set_speech_area(const QRect& rect, const QColor& colour, double points) = 0;
    virtual void set_number_display(const QRect& rect, const QColor& colour,
                                    const QString& font_name, double points) = 0;
    virtual void set_face_position(const QPoint& at) = 0;
    virtual void add_touch_area(const QRect& rect) = 0;
    virtual void set_number_text(const QString& text) = 0;

    // The splash log of the loading window.
    virtual void log(const QString& line) = 0;
    virtual void set_log_red() = 0;
    virtual void set_load_failed() = 0;

    virtual void show_message(const QString& text, int style, const QString& title) = 0;
    virtual void let_events_run() = 0;
    // Before the user's choice of skin loads: the main window leaves the screen with its line
    // cleared, and the loading window shows with an empty log.
    virtual void show_loading_window() = 0;
    // Before the shaping: a movie window in use takes the new skin's frame.
    virtual void refresh_movie_window() = 0;
    // The window shaping that ends every successful load: size, shape, show.
    virtual void shape_and_show() = 0;
    // A load error: the main window closes, which ends the program.
    virtual void end_program() = 0;
};

// The records the skin loader touches.
struct SkinLoaderState {
    SkinState& skin;
    const PlaybackState& playback; // the track length the time display shows after a load
    const FilePlaces& places;      // where the default skin lies
};

// The skin loader `load_skin`: resets what a skin sets afresh, finds and checks the skin file
// (falling back to the default skin), applies every directive in file order, and hands over
// to the window shaping. The player state's skin file path and name name the file to load
// and, afterwards, the file actually loaded.
class SkinLoader {
public:
    SkinLoader(const SkinLoaderState& state, SkinTables& tables, FaceAnimator& face,
               TouchAreas& touch, SkinWindow& window);

    void load_skin();
    // The skin the user chose: loaded while the loading window shows; a failed load falls back
    // as at start-up.
    void change_skin(const QString& path);

    QString default_skin_path() const;

private:
    enum class Outcome { loaded, rejected, load_error };
    enum class Attempt { loaded, load_error, missing, invalid };
    void reset();
    Attempt try_load(const QString& path);
    Outcome apply(const ParsedSkin& skin);
    void give_up(const QString& line);
    bool apply_one(const SkinDirective& directive);
    void load_error();
    void finish();

    const SkinLoaderState state_;
    SkinTables& tables_;
    FaceAnimator& face_;
    TouchAreas& touch_;
    SkinWindow& window_;
    bool start_sequence_seen_ = false;
};

} // namespace qub
