#pragma once

#include <QLabel>
#include <QPixmap>
#include <vector>

namespace qub {

// A picture that acts as a button. It holds the pictures the skin gave it (index 0 normal,
// 1 pressed; the repeat button holds six) and shows one at a time at its own size. It only
// reports presses and releases; what they do, and which picture shows, is decided by the
// handler behind it.
class ImageButton : public QLabel {
    Q_OBJECT
public:
    explicit ImageButton(const QString& name, QWidget* parent);

    void set_pictures(std::vector<QPixmap> pictures);
    const std::vector<QPixmap>& pictures() const { return pictures_; }
    // Shows picture `index`; an index the button has no picture for shows nothing.
    void show_picture(int index);
    int shown_picture() const { return shown_; }

Q_SIGNALS:
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<QPixmap> pictures_;
    int shown_ = 0;
};

} // namespace qub
