/*
 * Runs the movie and full-screen windows for the player. It sets the movie window's size, place,
 * shaped frame and video target, switches between that window and full screen, and hides or shows
 * the mouse pointer. The media layer is told which registered surface to draw on, kMovieHandle or
 * kFullScreenHandle. The flags in MainWindowsState record whether the movie window is in use and
 * whether full screen is on. Escape and the full-screen commands reach the player as posted
 * mailbox text or dispatcher actions, and the frame is composed from skin pieces, with program
 * defaults for any piece the skin lacks.
 */
#include "app/windows/movie_windows.h"

#include "app/windows/message_box.h"
#include "app/windows/window_shape.h"
#include "common/command_mailbox.h"
#include "common/dispatcher.h"
#include "common/paths.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScreen>

namespace qub {

namespace {

// Puts the window on top of the others or not, keeping its size, place and visibility.
// Changing the flag unmaps the window, so it is changed only when it differs.
void set_topmost(QWidget& window, bool topmost) {
    // Returning early avoids the unmap and re-map that setting the same flag again would cause.
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    const bool shown = window.isVisible();
    const QRect place = window.geometry();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    // The geometry is put back because re-flagging re-creates the window; a window that was hidden
    // stays hidden.
    window.setGeometry(place);
    if (shown)
        window.show();
}

void show_topmost(QWidget& window, bool topmost) {
    set_topmost(window, topmost);
    // Unlike set_topmost, this always shows and raises the window, even one that was hidden.
    window.show();
    window.raise();
}

bool minimised_or_maximised(const QWidget& window) {
    return (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != 0;
}

} // namespace

MovieWindows::MovieWindows(MainWindowsState& cells, const PlayerState& state, MediaDevice& device,
                           MediaOps& media, const SkinTables& skin, MainWindow& main_window,
                           PopupMenus& menus, CommandMailbox& mailbox, MessageBox& message_box)
    : cells_(cells), state_(state), media_(media), skin_(skin), main_window_(main_window),
      menus_(menus), mailbox_(mailbox), message_box_(message_box) {
    // Both surfaces are registered once here; later code only switches between the two handles.
    device.register_surface(kMovieHandle, &movie_window_.picture_box()->surface());
    device.register_surface(kFullScreenHandle, &full_screen_window_.surface());
    connect(&movie_window_, &MovieWindow::escape_pressed, this,
            [this] { mailbox_.post(QStringLiteral("8")); });
    connect(&movie_window_, &MovieWindow::menu_requested, this,
            [this](const QPoint& at) { menus_.movie->popup(at); });
    menus_.movie_minimise->setEnabled(true);
    connect(menus_.movie_minimise, &QAction::triggered, &movie_window_, &QWidget::showMinimized);
    // Each press toggles the pointer between hidden and shown.
    connect(&full_screen_window_, &FullScreenWindow::mouse_pressed, this, [this] {
        if (cursor_hidden_)
            show_cursor();
        else
            hide_cursor();
    });
    connect(&full_screen_window_, &FullScreenWindow::escape_pressed, this,
            &MovieWindows::full_screen_escape);
    connect(&full_screen_window_, &FullScreenWindow::enter_pressed, this,
            &MovieWindows::full_screen_enter);
}

// A cursor this program hid comes back when the player goes.
MovieWindows::~MovieWindows() {
    if (cursor_hidden_)
        QGuiApplication::restoreOverrideCursor();
}

const QImage& MovieWindows::default_piece(int index) {
    // Each index is loaded at most once: the first call fills the cache, and later calls reuse it
    // while the picture is non-null. The index must lie within defaults_.
    QImage& piece = defaults_[size_t(index)];
    if (piece.isNull()) {
        piece = QImage(state_.program.places.program_file(
            QStringLiteral("skin/default/mov%1.png").arg(index)));
        // Without the program's own picture the band is plain, never missing.
        if (piece.isNull()) {
            piece = QImage(default_piece_size(MoviePiece(index)), QImage::Format_RGB32);
            piece.fill(QColor(0x3B, 0x2A, 0x3A));
        }
    }
    return piece;
}

MoviePieces MovieWindows::pieces() {
    MoviePieces out;
    for (int i = 0; i < kMoviePieceCount; ++i) {
        const QImage& skin_piece = skin_.movie_frames[size_t(i)];
        // A null skin piece means the skin has none, so the program default stands in for it.
        out[size_t(i)] = skin_piece.isNull() ? default_piece(i) : skin_piece;
    }
    return out;
}

void MovieWindows::show_movie_window() {
    show_topmost(movie_window_, state_.options.always_on_top);
}

QSize MovieWindows::screen_size() const {
    const QScreen* screen = main_window_.screen();
    // With no screen the size falls back to 1024 × 768.
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

void MovieWindows::setup(QSize picture, bool full_screen_step) {
    // Minimised or maximised state is cleared first, so the resize and move below apply to a
    // normal window.
    movie_window_.setWindowState(Qt::WindowNoState);
    show_movie_window();
    const MovieLayout layout =
        movie_layout(picture, pieces()[size_t(MoviePiece::Ornament)].width());
    movie_window_.resize(layout.window);
    // The window is centred only when it was not already in use, so a new video keeps the place
    // the user dragged the window to.
    if (!cells_.movie_window_flag) {
        const QSize screen = screen_size();
        movie_window_.move((screen.width() - layout.window.width()) / 2,
                           (screen.height() - layout.window.height()) / 2);
    }
    movie_window_.picture_box()->setGeometry(layout.picture);
    // Lets the pending show, resize and geometry events be handled before the frame is drawn at
    // that size.
    QApplication::processEvents();
    draw_frame(layout.window);
    cells_.movie_window_flag = true;
    // Full screen resumes only when the caller asks for that step and full screen was already on;
    // otherwise the video goes to the picture box.
    if (full_screen_step && cells_.full_screen_flag) {
        show_full_screen();
        place_full_screen_picture();
    } else {
        attach_picture_box();
    }
}

// The picture fills the picture box: a destination left from full screen would not fit it.
void MovieWindows::attach_picture_box() {
    media_.media_attach(kMovieHandle);
    const QSize box = movie_window_.picture_box()->size();
    media_.media_fill(box.width(), box.height());
}

void MovieWindows::no_picture() {
    close_movie_window();
    full_screen_window_.hide();
    cells_.full_screen_flag = false;
    if (cursor_hidden_)
        show_cursor();
}

void MovieWindows::close_movie_window() {
    movie_window_.hide();
    cells_.movie_window_flag = false;
}

void MovieWindows::draw_frame(QSize window) {
    const QString scratch = state_.program.places.user_file(QStringLiteral("mvwin.dat"));
    // The old scratch file and the old frame are cleared first, so a failed save cannot leave a
    // stale frame to load.
    QFile::remove(scratch);
    movie_window_.set_frame({});
    const QImage frame = compose_movie_frame(pieces(), window);
    // The frame goes through its scratch file; when the folder cannot take it, it is shown as
    // drawn.
    QImage shown;
    // A failed save or a failed load both fall back to the image as composed.
    if (!frame.save(scratch, "BMP") || !shown.load(scratch, "BMP"))
        shown = frame;
    movie_window_.hide();
    QApplication::processEvents();
    movie_window_.resize(window); // a late answer to an earlier size may have come meanwhile
    const bool shaped = !state_.options.shaping.movie_off;
    // The mask cuts the window to the frame's shape; with shaping off, any earlier mask is
    // removed.
    if (shaped)
        movie_window_.setMask(shape_region(shown));
    else
        movie_window_.clearMask();
    movie_window_.set_frame(QPixmap::fromImage(shaped ? with_mask_transparent(shown) : shown));
    // While full screen is on, the movie window stays hidden.
    if (!cells_.full_screen_flag)
        show_movie_window();
}

void MovieWindows::show_full_screen() {
    media_.media_attach(kFullScreenHandle);
    // The window covers the whole screen from its top-left corner, and it is made topmost and
    // active before the flag is set.
    full_screen_window_.setGeometry(QRect(QPoint(), screen_size()));
    show_topmost(full_screen_window_, true);
    full_screen_window_.activateWindow();
    cells_.full_screen_flag = true;
}

void MovieWindows::place_full_screen_picture() {
    const QSize screen = screen_size();
    // With keep_aspect, the media layer places the picture itself from the screen and box sizes;
    // otherwise the picture is stretched over the whole screen.
    if (state_.options.keep_aspect)
        media_.media_place_aspect(screen, movie_window_.picture_box()->size());
    else
        media_.media_fill(screen.width(), screen.height());
}

void MovieWindows::full_screen_on() {
    show_full_screen();
    // The guard keeps at most one override cursor pushed by this class, so a single restore undoes
    // it.
    if (!cursor_hidden_)
        hide_cursor();
    show_topmost(full_screen_window_, true);
    // The message box is hidden so it does not sit behind the full-screen window; a box waiting in
    // ask then returns its earlier result.
    message_box_.hide();
    movie_window_.hide();
    place_full_screen_picture();
}

void MovieWindows::full_screen_off() {
    // The picture goes back to the box before the full-screen window hides.
    attach_picture_box();
    full_screen_window_.hide();
    message_box_.hide();
    cells_.full_screen_flag = false;
    show_movie_window();
}

void MovieWindows::skin_loaded() {
    // Nothing is redrawn while the movie window is not in use; setup draws the frame with the new
    // skin later.
    if (!cells_.movie_window_flag)
        return;
    movie_window_.setWindowState(Qt::WindowNoState);
    show_movie_window();
    const MovieLayout layout =
        widened_for_ornament({movie_window_.size(), movie_window_.picture_box()->geometry()},
                             pieces()[size_t(MoviePiece::Ornament)].width());
    movie_window_.resize(layout.window);
    movie_window_.picture_box()->setGeometry(layout.picture);
    draw_frame(layout.window);
}

void MovieWindows::show_cursor() {
    // restoreOverrideCursor pops one cursor, and cursor_hidden_ keeps the pushes and pops paired.
    QGuiApplication::restoreOverrideCursor();
    cursor_hidden_ = false;
}

void MovieWindows::hide_cursor() {
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    cursor_hidden_ = true;
}

void MovieWindows::full_screen_escape() {
    // Pending events are handled first, then the pointer comes back before full screen is left.
    QApplication::processEvents();
    if (cursor_hidden_)
        show_cursor();
    // Leaving full screen is posted to the mailbox rather than done here.
    mailbox_.post(QStringLiteral("9"));
    if (!state_.options.always_on_top) {
        set_topmost(main_window_, false);
        // A main window that was minimised or maximised is minimised again once it stops being
        // topmost.
        if (minimised_or_maximised(main_window_))
            main_window_.showMinimized();
    }
}

// The main window comes up above the video, which keeps playing under it.
void MovieWindows::full_screen_enter() {
    if (cursor_hidden_)
        show_cursor();
    if (minimised_or_maximised(main_window_))
        main_window_.setWindowState(Qt::WindowNoState);
    main_window_.show();
    show_topmost(full_screen_window_, true);
    show_topmost(main_window_, true);
    main_window_.activateWindow();
}

void register_movie_commands(Dispatcher& dispatcher, MovieWindows& movie) {
    // Both actions hold movie by reference and report success whatever happens.
    dispatcher.set_action(CommandWord::FullScreen, [&movie](const QString&) {
        movie.full_screen_on();
        return true;
    });
    dispatcher.set_action(CommandWord::LeaveFullScreen, [&movie](const QString&) {
        movie.full_screen_off();
        return true;
    });
}

} // namespace qub
