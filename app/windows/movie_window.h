#pragma once

#include "app/windows/video_view.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace qub {

// The movie window: borderless and black, its frame picture painted behind the picture box,
// which shows the video. It reports its input; the player decides what it does.
// A left press on the frame drags the window; the picture box does not drag.
class MovieWindow : public QWidget {
    Q_OBJECT
public:
    MovieWindow();

    VideoView* picture_box() { return picture_box_; }
    // The frame picture; an empty one leaves the window black.
    void set_frame(const QPixmap& frame);
    const QPixmap& frame() const { return frame_; }

Q_SIGNALS:
    void escape_pressed();
    void menu_requested(const QPoint& global_pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VideoView* picture_box_;
    QPixmap frame_;
    // The pointer's place from the window's corner when the left button went down. Counted in
    // screen coordinates, so that a move still on its way to the X server does not count twice.
    QPoint drag_offset_;
};

// The full-screen window: borderless and black, the video painted in it, with its own mouse
// pointer. It reports its input; the player decides what it does.
class FullScreenWindow : public VideoView {
    Q_OBJECT
public:
    FullScreenWindow();

Q_SIGNALS:
    void mouse_pressed();
    void escape_pressed();
    void enter_pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace qub
