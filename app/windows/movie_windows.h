#pragma once

#include "app/windows/main_window.h"
#include "app/windows/main_windows_state.h"
#include "app/windows/movie_window.h"
#include "app/windows/popup_menus.h"
#include "common/player_state.h"
#include "playback/media_device.h"
#include "playback/media_ops.h"
#include "playback/movie_frame.h"
#include "skin/skin_loader.h"

#include <QObject>

namespace qub {

class CommandMailbox;
class Dispatcher;
class MessageBox;

// The movie window and the full-screen window: the movie set-up after a load with a picture, the
// no-picture path, the frame drawing, full screen on ("8") and off ("9"), the mouse cursor hidden
// in full screen, and the input of both windows. The video reaches them
// through the media operations, under the handles kMovieHandle and kFullScreenHandle.
class MovieWindows : public QObject {
    Q_OBJECT
public:
    static constexpr quintptr kMovieHandle = 5;
    static constexpr quintptr kFullScreenHandle = 7;

    // The mailbox takes "8" and "9" from the windows' keys; the message box goes when a window
    // changes.
    MovieWindows(MainWindowsState& cells, const PlayerState& state, MediaDevice& device,
                 MediaOps& media, const SkinTables& skin, MainWindow& main_window,
                 PopupMenus& menus, CommandMailbox& mailbox, MessageBox& message_box);
    ~MovieWindows() override;

    // A load with a picture of `picture` pixels; the full-screen step returns to full screen
    // when the full-screen flag is set, else the movie window takes the picture.
    void setup(QSize picture, bool full_screen_step);
    // A load without a picture: both windows go away and the cursor shows again.
    void no_picture();
    // Hides the movie window and forgets it: the next picture is placed afresh.
    void close_movie_window();
    bool window_shown() const { return cells_.movie_window_flag; }
    // Videos show full screen.
    bool full_screen() const { return cells_.full_screen_flag; }
    // The frame drawn for the window's new size, saved to mvwin.dat and shown from there,
    // and the window cut along the mask colour unless movie shaping is off. The size is the one
    // just asked for: until the window system has answered, the window may still report an
    // older one.
    void draw_frame(QSize window);
    void full_screen_on();  // "8"
    void full_screen_off(); // "9"
    // A skin was loaded: a movie window in use shows again, widened for the new ornament, and
    // gets its frame drawn with the new pieces.
    void skin_loaded();

    MovieWindow& movie_window() { return movie_window_; }
    FullScreenWindow& full_screen_window() { return full_screen_window_; }

private:
    MoviePieces pieces();
    const QImage& default_piece(int index);
    void show_movie_window();
    void attach_picture_box();
    void show_full_screen();
    void place_full_screen_picture();
    QSize screen_size() const;
    void show_cursor();
    void hide_cursor();
    void full_screen_escape();
    void full_screen_enter();

    MainWindowsState& cells_;
    const PlayerState& state_;
    MediaOps& media_;
    const SkinTables& skin_;
    MainWindow& main_window_;
    PopupMenus& menus_;
    CommandMailbox& mailbox_;
    MessageBox& message_box_;
    MovieWindow movie_window_;
    FullScreenWindow full_screen_window_;
    MoviePieces defaults_;       // fm5pd, read at first use
    bool cursor_hidden_ = false; // by this program, over the full-screen picture
};

// "8" and "9": the movie goes full screen and back to its window.
void register_movie_commands(Dispatcher& dispatcher, MovieWindows& movie);

} // namespace qub
