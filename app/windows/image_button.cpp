/*
 * Stores the skin's pictures, shows one of them by index at its own size, and turns mouse presses
 * and releases into signals that carry the mouse button.
 */
#include "app/windows/image_button.h"

#include <QMouseEvent>

namespace qub {

ImageButton::ImageButton(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

void ImageButton::set_pictures(std::vector<QPixmap> pictures) {
    pictures_ = std::move(pictures);
}

void ImageButton::show_picture(int index) {
    shown_ = index;
    // An out-of-range index is still recorded as shown, but it shows an empty pixmap and keeps the
    // current size.
    const bool have = index >= 0 && static_cast<size_t>(index) < pictures_.size();
    const QPixmap picture = have ? pictures_[static_cast<size_t>(index)] : QPixmap();
    setPixmap(picture);
    if (!picture.isNull())
        resize(picture.deviceIndependentSize().toSize());
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    Q_EMIT pressed(event->button());
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    Q_EMIT released(event->button());
}

} // namespace qub
