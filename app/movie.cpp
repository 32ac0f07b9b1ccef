/*
 * Runs the movie window and the full-screen window around the media device's video. Both are
 * registered as surfaces at construction. setup sizes and first centres the movie window for a
 * picture, fm5pic draws its skinned frame and shape, and the full-screen calls move the picture
 * between the two surfaces. cells_.movie_window_flag and full_screen_flag record which window
 * holds the video; setup, fm5pic and skin_loaded read them. cursor_hidden_ tracks the blank
 * override cursor so that each push is matched by one restore.
 */
#include "app/movie.h"

#include "app/msgbox.h"
#include "app/window_shape.h"
#include "common/command_mailbox.h"
#include "common/dispatcher.h"
#include "common/paths.h"
#include "system/form4.h"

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
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    const bool shown = window.isVisible();
    const QRect place = window.geometry();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    // Setting the flag can lose the geometry, so the saved rectangle is put back before the window
    // is shown again.
    window.setGeometry(place);
    if (shown)
        window.show();
}

// Unlike set_topmost, this also shows a hidden window and raises it.
void show_topmost(QWidget& window, bool topmost) {
    set_topmost(window, topmost);
    window.show();
    window.raise();
}

bool minimised_or_maximised(const QWidget& window) {
    // Full screen does not count here; only the minimised and maximised states do.
    return (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != 0;
}

} // namespace

Movie::Movie(WindowCells& cells, const PlayerState& state, MediaDevice& device, MediaOps& media,
             const SkinTables& skin, Form1& form1, PopupMenus& menus, CommandMailbox& mailbox,
             const Form4& options, msgboxF& message_box)
    : cells_(cells), state_(state), media_(media), skin_(skin), form1_(form1), menus_(menus),
      mailbox_(mailbox), options_(options), message_box_(message_box) {
    device.register_surface(kMovieHandle, form5_.picture_box());
    device.register_surface(kFullScreenHandle, &form7_);
    // Escape in the movie window does not act here; it posts the word "8" for the mailbox's
    // handler.
    connect(&form5_, &Form5::escape_pressed, this, [this] { mailbox_.post(QStringLiteral("8")); });
    connect(&form5_, &Form5::menu_requested, this,
            [this](const QPoint& at) { menus_.movie->popup(at); });
    menus_.movie_minimise->setEnabled(true);
    connect(menus_.movie_minimise, &QAction::triggered, &form5_, &QWidget::showMinimized);
    // Each click in full screen toggles the cursor between hidden and shown.
    connect(&form7_, &Form7::mouse_pressed, this, [this] {
        if (cursor_hidden_)
            show_cursor();
        else
            hide_cursor();
    });
    connect(&form7_, &Form7::escape_pressed, this, &Movie::full_screen_escape);
    connect(&form7_, &Form7::enter_pressed, this, &Movie::full_screen_enter);
}

// A cursor this program hid comes back when the player goes.
Movie::~Movie() {
    if (cursor_hidden_)
        QGuiApplication::restoreOverrideCursor();
}

const QImage& Movie::default_piece(int index) {
    // Each piece is read on first use and kept. Both the file and the plain fallback leave it
    // non-null, so later calls return the cached image.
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

MoviePieces Movie::pieces() {
    MoviePieces out;
    for (int i = 0; i < kMoviePieceCount; ++i) {
        const QImage& skin_piece = skin_.movie_frames[size_t(i)];
        // A missing skin frame falls back to the program's default for that index, piece by piece,
        // so a skin can replace some bands and not others.
        out[size_t(i)] = skin_piece.isNull() ? default_piece(i) : skin_piece;
    }
    return out;
}

void Movie::show_movie_window() {
    show_topmost(form5_, menus_.tune->isChecked());
}

QSize Movie::screen_size() const {
    const QScreen* screen = form1_.screen();
    // With no screen, the size 1024 by 768 is used.
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

void Movie::setup(QSize picture, bool full_screen_step) {
    // Clearing a minimised or maximised state first makes the size set below the window's own.
    form5_.setWindowState(Qt::WindowNoState);
    show_movie_window();
    const MovieLayout layout =
        movie_layout(picture, pieces()[size_t(MoviePiece::Ornament)].width());
    form5_.resize(layout.window);
    // Only the first setup centres the window. For example, a 400 by 300 window on a 1024 by 768
    // screen goes to (312, 234). Once movie_window_flag is set, a later picture keeps the window's
    // place.
    if (!cells_.movie_window_flag) {
        const QSize screen = screen_size();
        form5_.move((screen.width() - layout.window.width()) / 2,
                    (screen.height() - layout.window.height()) / 2);
    }
    form5_.picture_box()->setGeometry(layout.picture);
    // Pending show and resize events are handled before the frame is drawn for the new size.
    QApplication::processEvents();
    fm5pic(layout.window);
    cells_.movie_window_flag = true;
    // Going to full screen needs both the caller's request and a flag already set; otherwise the
    // picture goes to the movie window's box.
    if (full_screen_step && cells_.full_screen_flag) {
        show_full_screen();
        place_full_screen_picture();
    } else {
        attach_picture_box();
    }
}

// The picture fills the picture box: a destination left from full screen would not fit it.
void Movie::attach_picture_box() {
    media_.media_attach(kMovieHandle);
    const QSize box = form5_.picture_box()->size();
    media_.media_fill(box.width(), box.height());
}

void Movie::no_picture() {
    close_movie_window();
    form7_.hide();
    cells_.full_screen_flag = false;
    if (cursor_hidden_)
        show_cursor();
}

void Movie::close_movie_window() {
    form5_.hide();
    cells_.movie_window_flag = false;
}

void Movie::fm5pic(QSize window) {
    // The old scratch file is removed first, so a failed save cannot leave an older frame to be
    // loaded back.
    const QString scratch = state_.program.places.user_file(QStringLiteral("mvwin.dat"));
    QFile::remove(scratch);
    form5_.set_frame({});
    const QImage frame = compose_movie_frame(pieces(), window);
    // The frame goes through its scratch file; when the folder cannot take it, it is shown as
    // drawn.
    QImage shown;
    if (!frame.save(scratch, "BMP") || !shown.load(scratch, "BMP"))
        shown = frame;
    // The window is hidden while it takes its new size and shape. It is shown again at the end
    // only when full screen does not hold the video.
    form5_.hide();
    QApplication::processEvents();
    form5_.resize(window); // a late answer to an earlier size may have come meanwhile
    // A movie_shaping_off of 0 means shaped: the mask is cut from the shown image, and the same
    // image is drawn with its masked parts transparent. Any other value leaves the window
    // rectangular.
    const bool shaped = state_.options.movie_shaping_off == 0;
    if (shaped)
        form5_.setMask(shape_region(shown));
    else
        form5_.clearMask();
    form5_.set_frame(QPixmap::fromImage(shaped ? with_mask_transparent(shown) : shown));
    if (!cells_.full_screen_flag)
        show_movie_window();
}

void Movie::show_full_screen() {
    media_.media_attach(kFullScreenHandle);
    // The full-screen window covers a rectangle of the screen's size from (0, 0).
    form7_.setGeometry(QRect(QPoint(), screen_size()));
    show_topmost(form7_, true);
    form7_.activateWindow();
    cells_.full_screen_flag = true;
}

void Movie::place_full_screen_picture() {
    const QSize screen = screen_size();
    // With Check5, the media places the picture from the screen size and the picture box's size;
    // without it, the picture is stretched over the whole screen.
    if (options_.checked(Form4::Check5))
        media_.media_place_aspect(screen, form5_.picture_box()->size());
    else
        media_.media_fill(screen.width(), screen.height());
}

void Movie::full_screen_on() {
    show_full_screen();
    // The check keeps the override cursor from being pushed twice, since Qt stacks override
    // cursors and one restore pops only one.
    if (!cursor_hidden_)
        hide_cursor();
    show_topmost(form7_, true);
    message_box_.hide();
    form5_.hide();
    place_full_screen_picture();
}

void Movie::full_screen_off() {
    // The picture is attached back to the movie box before the full-screen window is hidden.
    attach_picture_box();
    form7_.hide();
    message_box_.hide();
    cells_.full_screen_flag = false;
    show_movie_window();
}

void Movie::skin_loaded() {
    // Without a shown movie window there is nothing to redraw; setup draws the new skin's frame
    // when a picture comes.
    if (!cells_.movie_window_flag)
        return;
    form5_.setWindowState(Qt::WindowNoState);
    show_movie_window();
    const MovieLayout layout =
        widened_for_ornament({form5_.size(), form5_.picture_box()->geometry()},
                             pieces()[size_t(MoviePiece::Ornament)].width());
    form5_.resize(layout.window);
    form5_.picture_box()->setGeometry(layout.picture);
    fm5pic(layout.window);
}

void Movie::show_cursor() {
    QGuiApplication::restoreOverrideCursor();
    cursor_hidden_ = false;
}

void Movie::hide_cursor() {
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    cursor_hidden_ = true;
}

void Movie::full_screen_escape() {
    QApplication::processEvents();
    if (cursor_hidden_)
        show_cursor();
    mailbox_.post(QStringLiteral("9"));
    // Unless always on top is checked, leaving full screen takes the main window off the top,
    // where full_screen_enter puts it. A main window that is minimised or maximised is then
    // minimised.
    if (!menus_.tune->isChecked()) {
        set_topmost(form1_, false);
        if (minimised_or_maximised(form1_))
            form1_.showMinimized();
    }
}

// The main window comes up above the video, which keeps playing under it.
void Movie::full_screen_enter() {
    if (cursor_hidden_)
        show_cursor();
    if (minimised_or_maximised(form1_))
        form1_.setWindowState(Qt::WindowNoState);
    form1_.show();
    // The full-screen window is put on top first and the main window after it, so the main window
    // ends up above.
    show_topmost(form7_, true);
    show_topmost(form1_, true);
    form1_.activateWindow();
}

void register_movie_commands(Dispatcher& dispatcher, Movie& movie) {
    // Both actions ignore the word's argument and return true.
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
