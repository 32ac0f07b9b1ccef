#pragma once

#include <QImage>
#include <QWidget>

namespace qub {

// A widget that shows the frames of the media device's picture. The pipeline converts and scales
// each frame to the destination's size, so painting is one unscaled copy; the rest of the widget
// is black. Works on every platform Qt paints on (X11, Wayland, offscreen).
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* parent = nullptr);

    void set_destination(const QRect& rect);
    QRect destination() const { return destination_; }
    // The frame to show in the destination (it may share memory with the pipeline's buffer).
    void show_frame(QImage frame);
    void clear();
    const QImage& frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
    QRect destination_;
};

} // namespace qub
