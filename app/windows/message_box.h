#pragma once

#include "common/dialogs.h"
#include "common/time_source.h"

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace qub {

// Button values of the message box.
inline constexpr int kResultOk = 1;
inline constexpr int kResultCancel = 2;
inline constexpr int kResultYes = kAnswerYes;
inline constexpr int kResultNo = kAnswerNo;

enum class MessageIcon { None, Critical, Question, Exclamation, Information };

// What a style number shows: the button captions (second empty when there is one button) and
// the icon. Styles are a button set (0 OK, 1 OK and cancel, 4 yes and no) plus an icon (16
// critical, 32 question, 48 exclamation, 64 information); any other number is OK alone.
struct MessageBoxStyle {
    QString first;
    QString second;
    MessageIcon icon = MessageIcon::None;
};
MessageBoxStyle message_box_style(int style);

// Where everything goes for a label of the given size, in pixels of the client area. The sizing
// rules were made for outer sizes of a window whose frame takes 8 × 16 pixels; the client size
// keeps that result whatever frame the window manager draws.
struct MessageBoxLayout {
    QSize client;
    QPoint label;
    QPoint first_button;
    QPoint second_button;
};
MessageBoxLayout message_box_layout(QSize label, bool two_buttons);

// The program's own message box. Created once and refilled by each call.
class MessageBox final : public QWidget, public MessageBoxes {
    Q_OBJECT
public:
    explicit MessageBox(TimeSource& time = real_time_source(), QWidget* parent = nullptr);
    ~MessageBox() override;

    // Fills, sizes and shows the box, beeps, and makes it topmost 50 ms later. Returns the
    // message box result once the box hides: the button pressed, or, when something else hid
    // the box, the result that was there before (it is never reset). Modal for input, but it runs
    // a local event loop, so timers and other windows keep running meanwhile.
    int ask(const QString& text, int style, const QString& title);
    int message_box(const QString& text, int style, const QString& title) override {
        return ask(text, style, title);
    }
    // The last result; what a box hidden from outside returns.
    int result() const { return result_; }
    void set_result(int result) { result_ = result; }

Q_SIGNALS:
    void hidden();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void button_pressed(const QPushButton* button);
    void make_topmost();
    QLabel* icon_picture(MessageIcon icon) const;

    int result_ = 0;
    QLabel* label_;
    QLabel* image_; // shows the style's icon
    QPushButton* first_;
    QPushButton* second_;
    QLabel* info_; // the hidden icon pictures
    QLabel* exclamation_;
    QLabel* critical_;
    QLabel* question_;
    std::unique_ptr<Timer> topmost_timer_;
    bool reflagging_ = false;
};

} // namespace qub
