/*
 * Puts a loaded skin onto the player's windows. MainSkinWindow takes its caller's requests one at
 * a time: reset_controls clears the old skin, and the set_ and load calls fill buttons, face, seek
 * bar and text areas from picture files. Those calls return false when a picture fails to load.
 * shape_and_show then sizes and masks the main window to the kept background and shows it in place
 * of the loading window. MainSkinWindowPort carries what the skin needs from the rest of the
 * player: the message box, shutdown, repeat picture, seek bar reset, movie window and tray.
 * MainFaceView and MainSpeechView show face pictures, frame files and the speech text.
 */
#include "app/adapters/main_skin_window.h"

#include "app/core/player_core.h"
#include "app/windows/message_box.h"
#include "app/windows/movie_windows.h"
#include "app/windows/tray_icon.h"
#include "app/windows/window_drag.h"
#include "app/windows/window_shape.h"
#include "common/startup_trace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLoggingCategory>
#include <QScreen>
#include <QStandardPaths>

namespace qub {

namespace {

Q_LOGGING_CATEGORY(lcSkinWindow, "qub.app.skin")

// Transport buttons in the skin's order.
constexpr std::array<Button, 8> kTransport = {Button::Play, Button::Pause,   Button::Stop,
                                              Button::Open, Button::Rewind,  Button::FastForward,
                                              Button::Next, Button::Previous};

// SkinVersion, and any value the switch does not list, map to Button::SkinVersion.
Button window_button_of(WindowButton button) {
    switch (button) {
    case WindowButton::Minimise:
        return Button::Minimise;
    case WindowButton::Exit:
        return Button::Exit;
    case WindowButton::Menu:
        return Button::Menu;
    case WindowButton::SkinVersion:
        break;
    }
    return Button::SkinVersion;
}

bool load_picture(const QString& path, QPixmap& out) {
    // An empty path gives a null pixmap without touching the disk. out is always overwritten, even
    // on failure.
    out = path.isEmpty() ? QPixmap() : QPixmap(path);
    return !out.isNull();
}

void set_text_colour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Font sizes come in points with fractions (9.75); Qt wants a positive size.
void set_point_size(QFont& font, double points) {
    if (points > 0)
        font.setPointSizeF(points);
}

} // namespace

void MainFaceView::show(const QPixmap& picture) {
    QLabel* face = main_window_.face();
    // An opaque picture covers the whole face: the background beneath it need not be painted
    // for each frame.
    face->setAttribute(Qt::WA_OpaquePaintEvent, !picture.isNull() && !picture.hasAlphaChannel());
    // Sizing uses the device-independent size: a 200x100 pixmap at device pixel ratio 2 makes a
    // 100x50 face. A null picture clears the face without resizing it.
    face->setPixmap(picture);
    if (!picture.isNull())
        face->resize(picture.deviceIndependentSize().toSize());
}

void MainFaceView::show_face_picture(int number) {
    // A number past the skin's face pictures keeps the face as it is.
    if (number >= 0 && number < main_window_.face_picture_count())
        show(main_window_.face_picture(number));
}

void MainFaceView::show_frame_file(const QString& path) {
    if (path.isEmpty()) {
        show(QPixmap());
        return;
    }
    // Each path is read from disk once. Later calls reuse the kept pixmap, so a file changed after
    // its first show keeps its old picture.
    auto kept = frames_.constFind(path);
    if (kept == frames_.cend()) {
        const QPixmap frame(path);
        if (frame.isNull())
            return; // not kept: a file that appears later still shows
        kept = frames_.insert(path, frame);
    }
    show(*kept);
}

void MainSpeechView::show_speech(const QString& shown) {
    main_window_.speech()->setText(shown);
}

void MainSkinWindowPort::show_message(const QString& text, int style, const QString& title) {
    parts_.message_box.ask(text, style, title);
}

void MainSkinWindowPort::end_program() {
    parts_.player.shutdown();
}

int MainSkinWindowPort::repeat_picture_index() const {
    return parts_.core.repeat().picture();
}

void MainSkinWindowPort::after_shown() {
    // The tray is refreshed and the core is told before the start-up mark is logged.
    parts_.tray.refresh();
    parts_.core.main_window_shown();
    startup_mark("main window shown");
    qCInfo(lcSkinWindow) << "main window shown";
}

void MainSkinWindowPort::seek_bar_placed() {
    // The seek bar is reset so its scale follows the current track's length.
    parts_.core.seek_bar().reset();
}

void MainSkinWindowPort::refresh_movie_window() {
    parts_.movie.skin_loaded();
}

MainSkinWindow::MainSkinWindow(PlayerState& state, MainWindow& main_window,
                               LoadingWindow& loading_window, SkinWindowPort& port)
    : state_(state), main_window_(main_window), loading_window_(loading_window), port_(port) {}

void MainSkinWindow::reset_controls() {
    // Transport buttons are not hidden here; the face, seek bar and touch areas are reset
    // separately.
    for (Button b :
         {Button::Menu, Button::Exit, Button::Minimise, Button::Repeat, Button::SkinVersion})
        main_window_.button(b)->hide();
    main_window_.face()->clear();
    // Until the skin gives an icon, the main window takes the loading window's icon.
    main_window_.setWindowIcon(loading_window_.windowIcon());
    main_window_.seek_bar()->hide();
    main_window_.remove_touch_areas();
}

bool MainSkinWindow::set_background(const QString& path) {
    QImage picture;
    // A failed load keeps the previous background, which shape_and_show uses for size and mask.
    if (path.isEmpty() || !picture.load(path))
        return false;
    background_ = picture;
    return true;
}

bool MainSkinWindow::set_window_icon(const QString& path) {
    QPixmap icon;
    if (!load_picture(path, icon))
        return false;
    main_window_.setWindowIcon(QIcon(icon));
    return true;
}

void MainSkinWindow::install_font(const QString& path) {
    // The font goes to the user's own font folder, so it stays for later runs, and is
    // registered with this run at once. Failures are ignored.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/fonts");
    if (path.isEmpty() || !QDir().mkpath(folder))
        return;
    const QString target = folder + u'/' + QFileInfo(path).fileName();
    // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
    QFile::remove(target);
    if (QFile::copy(path, target))
        QFontDatabase::addApplicationFont(target);
}

bool MainSkinWindow::load_button(ImageButton* button, const QString& normal,
                                 const QString& pressed) {
    QPixmap up, down;
    // Both pictures must load or the button is left untouched. Picture 0 is the normal state.
    if (!load_picture(normal, up) || !load_picture(pressed, down))
        return false;
    button->set_pictures({up, down});
    button->show_picture(0);
    return true;
}

bool MainSkinWindow::set_repeat_button(const QPoint& at, const std::array<QString, 6>& pictures) {
    std::vector<QPixmap> loaded(pictures.size());
    // All six pictures load before any change, so one failure leaves the repeat button as it was.
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!load_picture(pictures[i], loaded[i]))
            return false;
    }
    ImageButton* repeat = main_window_.button(Button::Repeat);
    repeat->move(at);
    repeat->set_pictures(std::move(loaded));
    // The shown picture follows the current repeat mode from the port.
    repeat->show_picture(port_.repeat_picture_index());
    repeat->show();
    return true;
}

bool MainSkinWindow::set_seek_bar(const QPoint& at, const QString& bar, const QString& knob_normal,
                                  const QString& knob_pressed) {
    QPixmap bar_picture;
    // Short-circuit: if the bar picture fails, the knob is not loaded; if the knob fails, the bar
    // is left unchanged.
    if (!load_picture(bar, bar_picture) ||
        !load_button(main_window_.seek_knob(), knob_normal, knob_pressed))
        return false;
    QLabel* seek_bar = main_window_.seek_bar();
    seek_bar->setPixmap(bar_picture);
    seek_bar->setGeometry(QRect(at, bar_picture.size()));
    // The knob starts at 0,0 before the port resets the seek bar.
    main_window_.seek_knob()->move(0, 0);
    seek_bar->show();
    // The bar's scale follows the loaded track's length, whether the file came first or not.
    port_.seek_bar_placed();
    return true;
}

bool MainSkinWindow::set_window_button(WindowButton which, const QPoint& at, const QString& normal,
                                       const QString& pressed) {
    ImageButton* button = main_window_.button(window_button_of(which));
    if (!load_button(button, normal, pressed))
        return false;
    button->move(at);
    button->show();
    return true;
}

bool MainSkinWindow::set_face_pictures(const QStringList& paths) {
    // Any failed path leaves the previous face pictures. An empty list installs none, so
    // show_face_picture then keeps the face as it is.
    std::vector<QPixmap> pictures(static_cast<size_t>(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (!load_picture(paths[i], pictures[static_cast<size_t>(i)]))
            return false;
    }
    main_window_.set_face_pictures(std::move(pictures));
    return true;
}

bool MainSkinWindow::set_transport_pictures(const std::array<QString, 16>& normal_pressed) {
    // Entries 2i and 2i+1 are the normal and pressed pictures of kTransport[i]; for Open (i 3)
    // they are 6 and 7. A failure stops the loop, and the earlier buttons keep their new pictures.
    for (size_t i = 0; i < kTransport.size(); ++i) {
        if (!load_button(main_window_.button(kTransport[i]), normal_pressed[2 * i],
                         normal_pressed[2 * i + 1]))
            return false;
    }
    return true;
}

void MainSkinWindow::place_transport_buttons(const std::array<QPoint, 8>& positions) {
    // positions[i] goes to kTransport[i], in the skin's order.
    for (size_t i = 0; i < kTransport.size(); ++i)
        main_window_.button(kTransport[i])->move(positions[i]);
}

void MainSkinWindow::set_speech_area(const QRect& rect, const QColor& colour, double points) {
    QLabel* speech = main_window_.speech();
    speech->setGeometry(rect);
    set_text_colour(speech, colour);
    QFont font = speech->font();
    // A size of 0 or less keeps the label's current font size.
    set_point_size(font, points);
    speech->setFont(font);
}

void MainSkinWindow::set_number_display(const QRect& rect, const QColor& colour,
                                        const QString& font_name, double points) {
    QLabel* number = main_window_.number();
    number->setGeometry(rect);
    set_text_colour(number, colour);
    // A font the system does not know falls back to the standard Japanese font.
    const bool known = QFontDatabase::families().contains(font_name, Qt::CaseInsensitive) ||
                       !QFont::substitutes(font_name).isEmpty();
    QFont font(known ? font_name : QStringLiteral("ＭＳ Ｐゴシック"));
    set_point_size(font, points);
    number->setFont(font);
}

void MainSkinWindow::set_face_position(const QPoint& at) {
    main_window_.face()->move(at);
}

void MainSkinWindow::add_touch_area(const QRect& rect) {
    main_window_.add_touch_area(rect);
}

void MainSkinWindow::set_number_text(const QString& text) {
    main_window_.number()->setText(text);
}

void MainSkinWindow::log(const QString& line) {
    loading_window_.append_log(line);
}

void MainSkinWindow::set_log_red() {
    loading_window_.set_log_red(true);
}

void MainSkinWindow::set_load_failed() {
    loading_window_.set_load_failed(true);
}

void MainSkinWindow::show_message(const QString& text, int style, const QString& title) {
    port_.show_message(text, style, title);
}

void MainSkinWindow::let_events_run() {
    QApplication::processEvents();
}

void MainSkinWindow::show_loading_window() {
    // The main window is set back to its normal state and hidden while the loading window shows a
    // fresh log.
    main_window_.setWindowState(Qt::WindowNoState);
    main_window_.show();
    main_window_.hide();
    main_window_.speech()->clear();
    loading_window_.reset_log();
    loading_window_.show();
}

void MainSkinWindow::refresh_movie_window() {
    port_.refresh_movie_window();
}

void MainSkinWindow::shape_and_show() {
    let_events_run();
    // The window is exactly the background picture; the mask colour is cut out of it unless
    // shaping was turned off at start.
    main_window_.setFixedSize(background_.size());
    const bool shaped = !state_.options.shaping.main_off;
    if (shaped)
        main_window_.setMask(shape_region(background_));
    else
        main_window_.clearMask();
    main_window_.set_background(
        QPixmap::fromImage(shaped ? with_mask_transparent(background_) : background_));

    // The loading window hides before the main window shows, so the two are not shown together.
    loading_window_.hide();
    main_window_.show();
    main_window_.face()->show();
    // The transport buttons are shown here because reset_controls does not hide them.
    for (Button b : kTransport)
        main_window_.button(b)->show();

    // Pending events run again before the screen and the window's geometry are read for placing.
    let_events_run();
    if (const QScreen* screen = main_window_.screen()) {
        const QRect work = screen->availableGeometry();
        // With a work area at y 0 and 1040 high, a 120-high window goes to y 920.
        if (state_.skin.stick_to_bottom)
            main_window_.move(main_window_.x(), work.y() + work.height() - main_window_.height());
        // A smaller skin, or a place saved for another skin or screen, would leave the window
        // partly off the screen. A window already inside is left to the window manager.
        const QPoint inside = kept_inside(main_window_.geometry(), work);
        if (inside != main_window_.pos())
            main_window_.move(inside);
    }
    // Once cleared, MainPlayerActions::come_forward stops returning early, before the port reports
    // the window shown.
    state_.skin.loading_flag = false;
    port_.after_shown();
}

void MainSkinWindow::end_program() {
    port_.end_program();
}

} // namespace qub
