/*
 * Holds the latest frame and its destination rectangle, emitting changed with the area to repaint,
 * or an empty rectangle meaning everywhere.
 */
#include "playback/video_surface.h"

namespace qub {

void VideoSurface::set_destination(const QRect& rect) {
    if (rect == destination_)
        return;
    destination_ = rect;
    Q_EMIT changed({});
}

void VideoSurface::show_frame(QImage frame) {
    frame_ = std::move(frame);
    Q_EMIT changed(destination_);
}

void VideoSurface::clear() {
    frame_ = QImage();
    Q_EMIT changed({});
}

} // namespace qub
