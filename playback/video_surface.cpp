#include "playback/video_surface.h"

#include <QPaintEvent>
#include <QPainter>

namespace qub {

VideoSurface::VideoSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoSurface::set_destination(const QRect& rect) {
    if (rect == destination_)
        return;
    destination_ = rect;
    update();
}

void VideoSurface::show_frame(QImage frame) {
    frame_ = std::move(frame);
    update(destination_);
}

void VideoSurface::clear() {
    frame_ = QImage();
    update();
}

void VideoSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const bool picture = !frame_.isNull() && destination_.isValid();
    const QRegion outside = picture ? event->region() - destination_ : event->region();
    for (const QRect& r : outside)
        painter.fillRect(r, Qt::black);
    if (!picture)
        return;
    // A frame of another size is in flight only while the pipeline takes up a new destination.
    if (frame_.size() == destination_.size())
        painter.drawImage(destination_.topLeft(), frame_);
    else
        painter.drawImage(destination_, frame_);
}

} // namespace qub
