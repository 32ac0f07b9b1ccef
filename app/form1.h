#pragma once

#include <QWidget>

namespace qub {

// The main window: borderless and skinned. It paints what the skin gives it and turns mouse
// and keys into calls on the player; it keeps no state of its own.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

Q_SIGNALS:
    // The window manager (or the session) asked the window to close.
    void close_requested();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace qub
