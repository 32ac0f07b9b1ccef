/*
 * Builds and runs the program's modal message box. message_box_style turns a style number into
 * captions and an icon, and message_box_layout turns the label's size into a client size and
 * positions. MessageBox::ask applies both to widgets that the constructor made once, then waits in
 * a local event loop until the box hides. A button press records a result taken from its caption
 * and hides the box, and that hide emits hidden, which ends the loop. A one-shot timer started by
 * ask later makes the box topmost, and a flag keeps that re-creation from ending the loop.
 */
#include "app/windows/message_box.h"

#include "common/numbers.h"

#include <QApplication>
#include <QEventLoop>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace qub {

namespace {

// These captions also serve as the key from a pressed button to its result, so the same strings
// must be used both when setting captions and when matching them.
const QString kOk = QStringLiteral("OK");
const QString kCancel = QStringLiteral("キャンセル");
const QString kYes = QStringLiteral("はい");
const QString kNo = QStringLiteral("いいえ");

// The frame of the window the sizing rules were written for: outer size − client size.
constexpr QSize kRuleFrame(8, 16);
constexpr QSize kMinimumClient(200, 90);
constexpr QSize kButtonSize(73, 25);
constexpr QSize kIconSize(33, 33);
constexpr QPoint kIconPlace(8, 8);
constexpr int kPictureSize = 32;
constexpr int kLabelTop = 16;
constexpr int kTopmostDelayMs = 50;

int whole(double v) {
    return static_cast<int>(nearest_int(v));
}

// These labels are hidden stores of the style's standard icons at 32 pixels; ask copies one pixmap
// into image_ rather than showing these labels.
QLabel* make_picture(QWidget* parent, const char* name, QStyle::StandardPixmap pixmap) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(name));
    picture->setFixedSize(kPictureSize, kPictureSize);
    picture->setPixmap(parent->style()->standardIcon(pixmap).pixmap(kPictureSize, kPictureSize));
    picture->hide();
    return picture;
}

QPushButton* make_button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(kButtonSize);
    return button;
}

} // namespace

MessageBoxStyle message_box_style(int style) {
    // Splits the number into a multiple of 16 and the remainder: 36 gives icon part 32 and button
    // part 4, which is a question icon with yes and no. A negative style gets icon part -1 and
    // falls back to OK alone.
    const int icon_part = style >= 0 ? style / 16 * 16 : -1;
    const int button_part = style - icon_part;
    MessageBoxStyle shown{kOk, QString(), MessageIcon::None};
    static constexpr std::array<MessageIcon, 5> icons = {
        MessageIcon::None, MessageIcon::Critical, MessageIcon::Question, MessageIcon::Exclamation,
        MessageIcon::Information};
    // An icon part above 64, or a button part other than 0, 1 or 4, rejects the whole style: 80 or
    // 2 both give OK alone with no icon.
    const bool known_icon = icon_part >= 0 && icon_part <= 64;
    if (!known_icon || (button_part != 0 && button_part != 1 && button_part != 4))
        return shown;
    // Here icon_part / 16 is always 0 to 4, so the index stays within the table.
    shown.icon = icons[static_cast<std::size_t>(icon_part / 16)];
    if (button_part == 1)
        shown.second = kCancel;
    if (button_part == 4) {
        shown.first = kYes;
        shown.second = kNo;
    }
    return shown;
}

MessageBoxLayout message_box_layout(QSize label, bool two_buttons) {
    // Example with a 100 × 20 label and two buttons: outer starts at 164 × 110. The client width
    // 156 is below 200, so outer widens to 208, and the client becomes 200 × 94.
    QSize outer(label.width() + 64, label.height() + 90);
    if (outer.width() - kRuleFrame.width() < kMinimumClient.width())
        outer.setWidth(kMinimumClient.width() + kRuleFrame.width());
    if (outer.height() - kRuleFrame.height() < kMinimumClient.height())
        outer.setHeight(kMinimumClient.height() + kRuleFrame.height());
    MessageBoxLayout layout;
    layout.client = outer - kRuleFrame;
    const double width = layout.client.width();
    // Continuing the example: the label sits at x = 100 − 50 + 16 = 66, y = 16. The buttons sit at
    // left (200/200 − 1) × 96 + 16 = 16 and at 104, both at top 94 − 34 = 60.
    layout.label = QPoint(whole(width / 2 - label.width() / 2.0 + 16), kLabelTop);
    const int left = two_buttons ? whole((width / 200 - 1) * 96 + 16) : whole(width / 2 - 36.5);
    const int top = layout.client.height() - 34;
    layout.first_button = QPoint(left, top);
    layout.second_button = QPoint(left + 88, top);
    return layout;
}

MessageBox::MessageBox(TimeSource& time, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      topmost_timer_(time.make_timer()) {
    setObjectName(QStringLiteral("MessageBox"));
    setWindowTitle(QStringLiteral("ﾒｯｾｰｼﾞ"));
    // Input to other windows is blocked while the box shows, but ask's local loop still runs
    // timers and painting.
    setWindowModality(Qt::ApplicationModal);

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("text"));
    label_->setTextFormat(Qt::PlainText);
    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("icon"));
    image_->setGeometry(QRect(kIconPlace, kIconSize));
    // second_ starts hidden; ask shows it only for two-button styles.
    first_ = make_button(this, "first_button", kOk);
    second_ = make_button(this, "second_button", kCancel);
    second_->hide();
    info_ = make_picture(this, "information", QStyle::SP_MessageBoxInformation);
    exclamation_ = make_picture(this, "exclamation", QStyle::SP_MessageBoxWarning);
    critical_ = make_picture(this, "critical", QStyle::SP_MessageBoxCritical);
    question_ = make_picture(this, "question", QStyle::SP_MessageBoxQuestion);

    connect(first_, &QPushButton::clicked, this, [this] { button_pressed(first_); });
    connect(second_, &QPushButton::clicked, this, [this] { button_pressed(second_); });
    topmost_timer_->set_callback([this] { make_topmost(); });
}

MessageBox::~MessageBox() = default;

QLabel* MessageBox::icon_picture(MessageIcon icon) const {
    switch (icon) {
    case MessageIcon::Information:
        return info_;
    case MessageIcon::Exclamation:
        return exclamation_;
    case MessageIcon::Critical:
        return critical_;
    case MessageIcon::Question:
        return question_;
    case MessageIcon::None:
        break;
    }
    return nullptr;
}

int MessageBox::ask(const QString& text, int style, const QString& title) {
    QString lines = text;
    // CRLF is collapsed first so that it becomes one break, then any lone CR becomes a break.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    label_->setText(lines);
    // The label is sized to its text here, and that size drives the whole layout below.
    label_->adjustSize();
    setWindowTitle(title);

    const MessageBoxStyle shown = message_box_style(style);
    const bool two = !shown.second.isEmpty();
    const MessageBoxLayout layout = message_box_layout(label_->size(), two);
    setFixedSize(layout.client);
    label_->move(layout.label);
    first_->setText(shown.first);
    first_->move(layout.first_button);
    if (two)
        second_->setText(shown.second);
    // The second button is moved even while hidden, so it is already in place when a later style
    // shows it.
    second_->move(layout.second_button);
    second_->setVisible(two);
    // A style with no icon gives a null picture, and the icon area is cleared so that the previous
    // call's icon does not linger.
    const QLabel* picture = icon_picture(shown.icon);
    if (picture)
        image_->setPixmap(picture->pixmap());
    else
        image_->clear();

    // Centres the box on its current screen; with no screen the box stays where it was.
    if (const QScreen* screen = this->screen())
        move(screen->geometry().center() - rect().center());
    QApplication::beep();
    // The timer starts before show, and it is the local loop below that lets it fire.
    topmost_timer_->start_once(kTopmostDelayMs);

    QEventLoop loop;
    // The connection is tied to this loop, which is destroyed on return, so each call waits only
    // on its own hide.
    connect(this, &MessageBox::hidden, &loop, &QEventLoop::quit);
    show();
    first_->setFocus();
    // The loop ends after any non-spontaneous hide, whether from a button or from a hide() called
    // elsewhere; in the latter case result_ keeps its old value.
    loop.exec();
    return result_;
}

void MessageBox::button_pressed(const QPushButton* button) {
    // The caption says which value the button gives: "OK" and "はい" only stand on the first
    // button, "キャンセル" and "いいえ" only on the second.
    const std::array<std::pair<const QString&, int>, 4> values = {{
        {kOk, kResultOk},
        {kCancel, kResultCancel},
        {kYes, kResultYes},
        {kNo, kResultNo},
    }};
    // Every entry is checked, and a caption that matches none leaves result_ unchanged.
    for (const auto& [caption, value] : values) {
        if (button->text() == caption)
            result_ = value;
    }
    hide();
}

void MessageBox::make_topmost() {
    // Changing a window flag re-creates the window, which hides it for a moment: that hide
    // must not end the box.
    reflagging_ = true;
    // setWindowFlag hides the widget, so the show() that follows is needed to bring it back.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    reflagging_ = false;
}

void MessageBox::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Spontaneous hides, such as those coming from the window system, do not end the box.
    if (reflagging_ || event->spontaneous())
        return;
    // A box closed before its topmost tick must not come back.
    topmost_timer_->stop();
    // Emitting last is what quits ask's loop.
    Q_EMIT hidden();
}

} // namespace qub
