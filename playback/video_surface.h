#pragma once

#include <QImage>
#include <QObject>
#include <QRect>

namespace qub {

// Where the media device shows a picture: the latest frame and the rectangle it goes to, in the
// coordinates of the view that paints it. The pipeline converts and scales each frame to the
// destination's size, so a view paints it with one unscaled copy. A view keeps one surface per
// picture box and repaints when told; a surface that is destroyed is forgotten by the device.
class VideoSurface final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void set_destination(const QRect& rect);
    QRect destination() const { return destination_; }
    // The frame to show in the destination (it may share memory with the pipeline's buffer).
    void show_frame(QImage frame);
    void clear();
    const QImage& frame() const { return frame_; }

Q_SIGNALS:
    // What the view shows changed: inside `area`, or everywhere when it is empty.
    void changed(const QRect& area);

private:
    QImage frame_;
    QRect destination_;
};

} // namespace qub
