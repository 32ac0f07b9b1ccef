/*
 * Paints the video surface's current frame at its destination and fills the rest of each repaint
 * region with black. The surface's changed signal schedules the repaints.
 */
#include "app/windows/video_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace qub {

VideoView::VideoView(QWidget* parent) : QWidget(parent) {
    // paintEvent covers every pixel of the region itself, black or frame, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&surface_, &VideoSurface::changed, this, [this](const QRect& area) {
        // An empty rectangle means the whole widget is repainted; otherwise only the given area
        // is.
        if (area.isEmpty())
            update();
        else
            update(area);
    });
}

void VideoView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage& frame = surface_.frame();
    const QRect destination = surface_.destination();
    const bool picture = !frame.isNull() && destination.isValid();
    // With no frame or no valid destination, the whole region is filled with black.
    const QRegion outside = picture ? event->region() - destination : event->region();
    for (const QRect& r : outside)
        painter.fillRect(r, Qt::black);
    if (!picture)
        return;
    // A frame of another size is in flight only while the pipeline takes up a new destination.
    if (frame.size() == destination.size())
        painter.drawImage(destination.topLeft(), frame);
    else
        painter.drawImage(destination, frame);
}

} // namespace qub
