#pragma once

#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

namespace qub::test {

// While it lives, the player's message boxes are read ("text|title") and closed as they come up,
// also from inside the local event loop a box runs. `on_box`, when set, runs first, while the box
// still shows.
class BoxCloser {
public:
    BoxCloser();
    void on_box(std::function<void(QWidget*)> look) { on_box_ = std::move(look); }
    QStringList said;

private:
    void close_shown();

    std::function<void(QWidget*)> on_box_;
    QTimer timer_;
    bool closing_ = false;
};

} // namespace qub::test
