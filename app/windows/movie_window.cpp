/*
 * Provides two borderless top-level video windows that only report input through signals.
 * MovieWindow paints a frame picture over black behind a child VideoView and drags itself on a
 * left press and move. It also filters its picture box's mouse events, so they open the menu or
 * are dropped. FullScreenWindow is itself a VideoView; it reports presses, Escape and Enter, and
 * uses a drawn dot as its pointer.
 */
#include "app/windows/movie_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qub {

namespace {

void make_black(QWidget& window) {
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    window.setPalette(palette);
    // Autofill paints the palette colour under the frame picture, so any area the frame does not
    // cover stays black.
    window.setAutoFillBackground(true);
}

// The full-screen pointer: a small coral dot with a dark plum ring, easy to find on any video.
QCursor full_screen_pointer() {
    QPixmap dot(15, 15);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x3B, 0x2A, 0x3A), 2));
    painter.setBrush(QColor(0xFF, 0x7A, 0x6B));
    painter.drawEllipse(QRectF(1.5, 1.5, 12, 12));
    painter.end();
    // The hotspot 7, 7 is the centre of the 15-pixel dot.
    return QCursor(dot, 7, 7);
}

} // namespace

MovieWindow::MovieWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), picture_box_(new VideoView(this)) {
    setObjectName(QStringLiteral("MovieWindow"));
    setWindowTitle(QStringLiteral("Q,U,B, mp MovieWindow"));
    // Closing this window does not end the application, even when it is the last visible one.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    make_black(*this);
    picture_box_->setObjectName(QStringLiteral("picture_box"));
    // The box takes no focus, so keys go to the window and Escape reaches keyPressEvent.
    picture_box_->setFocusPolicy(Qt::NoFocus);
    picture_box_->installEventFilter(this);
    move(0, 0);
}

void MovieWindow::set_frame(const QPixmap& frame) {
    frame_ = frame;
    update();
}

void MovieWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The frame is drawn unscaled at the origin; an empty pixmap draws nothing over the black.
    painter.drawPixmap(0, 0, frame_);
}

void MovieWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        drag_offset_ = event->globalPosition().toPoint() - pos();
    else if (event->button() == Qt::RightButton)
        Q_EMIT menu_requested(event->globalPosition().toPoint());
}

void MovieWindow::mouseMoveEvent(QMouseEvent* event) {
    // The window moves only while the left button is down, using the offset that the last left
    // press stored.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - drag_offset_);
}

void MovieWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        Q_EMIT escape_pressed();
    else
        QWidget::keyPressEvent(event);
}

// The picture box opens the menu on a right press and swallows every other press, so that it
// does not drag the window.
bool MovieWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_box_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton)
            Q_EMIT menu_requested(mouse->globalPosition().toPoint());
        // Returning true stops presses, moves and releases from reaching the box's own handlers or
        // the window's drag code.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Built without a parent, then made a top-level frameless window.
FullScreenWindow::FullScreenWindow() : VideoView(nullptr) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("FullScreenWindow"));
    setWindowTitle(QStringLiteral("Q,U,B, mp MovieFullScreen"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(full_screen_pointer());
}

void FullScreenWindow::mousePressEvent(QMouseEvent*) {
    // Every button press, at any position, is reported the same way.
    Q_EMIT mouse_pressed();
}

void FullScreenWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        Q_EMIT escape_pressed();
        break;
    case Qt::Key_Return:
    // Key_Enter is the keypad key, so both Enter keys report the one signal.
    case Qt::Key_Enter:
        Q_EMIT enter_pressed();
        break;
    default:
        VideoView::keyPressEvent(event);
    }
}

} // namespace qub
