#pragma once

#include "playback/video_surface.h"

#include <QWidget>

namespace qub {

// A widget that shows the frames of its video surface at the surface's destination, black
// around them. Works on every platform Qt paints on (X11, Wayland, offscreen).
class VideoView : public QWidget {
    Q_OBJECT
public:
    explicit VideoView(QWidget* parent = nullptr);

    VideoSurface& surface() { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VideoSurface surface_;
};

} // namespace qub
