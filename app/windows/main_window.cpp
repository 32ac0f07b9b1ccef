#include "app/windows/main_window.h"

#include "app/windows/screen_units.h"
#include "app/windows/window_drag.h"
#include "app/windows/window_system.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace qub {

namespace {
constexpr std::array<const char16_t*, kButtonCount> kButtonNames = {
    u"play",     u"pause",    u"stop", u"open", u"rewind",       u"fast_forward", u"next",
    u"previous", u"minimise", u"exit", u"menu", u"skin_version", u"repeat",
};

int button_number(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// A touch area: reports presses, clicks and double clicks. The second press of a double click
// is a double click, not another click.
class TouchLabel : public QLabel {
public:
    TouchLabel(MainWindow* owner, int number) : QLabel(owner), owner_(owner), number_(number) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        Q_EMIT owner_->touch_pressed(number_, button_number(event->button()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (second_press_of_double_) {
            second_press_of_double_ = false;
            return;
        }
        if (rect().contains(event->position().toPoint()))
            Q_EMIT owner_->touch_clicked(number_);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        second_press_of_double_ = true;
        Q_EMIT owner_->touch_pressed(number_, button_number(event->button()));
        Q_EMIT owner_->touch_double_clicked(number_);
    }

private:
    MainWindow* owner_;
    int number_;
    bool second_press_of_double_ = false;
};

// How long a release waits for the press that would make it an auto-repeat.
constexpr int kKeyRepeatGapMs = 40;
// An auto-repeat's release and press carry the same time (give or take a millisecond); a
// person lets go and presses again tens of milliseconds apart.
constexpr quint64 kRepeatPairMs = 5;

QLabel* make_label(const char16_t* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf16(name));
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}
} // namespace

MainWindow::MainWindow(PlayerState& state, TimeSource& time, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), state_(state), time_(time),
      face_(make_label(u"face", this)), speech_(make_label(u"speech", this)),
      number_(make_label(u"number", this)), seek_bar_(make_label(u"seek_bar", this)),
      seek_knob_(new ImageButton(QStringLiteral("seek_knob"), seek_bar_)), face_pictures_(1) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("QUBmp"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i] = new ImageButton(QString::fromUtf16(kButtonNames[i]), this);
    face_->hide();
    speech_->setWordWrap(true);
    speech_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    number_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The knob shows, and the bar takes clicks, only while a track plays or pauses.
    seek_bar_->hide();
    seek_bar_->setEnabled(false);
    seek_knob_->hide();
    for (QLabel* forwarding : {face_, speech_, number_})
        forwarding->installEventFilter(this);
    seek_bar_->installEventFilter(this);
    seek_knob_->installEventFilter(this);
}

void MainWindow::set_background(const QPixmap& picture) {
    background_ = picture;
    update();
}

void MainWindow::set_face_pictures(std::vector<QPixmap> pictures) {
    face_pictures_.assign(1, QPixmap());
    face_pictures_.insert(face_pictures_.end(), pictures.begin(), pictures.end());
}

QPixmap MainWindow::face_picture(int index) const {
    if (index < 0 || index >= face_picture_count())
        return {};
    return face_pictures_[static_cast<size_t>(index)];
}

QLabel* MainWindow::add_touch_area(const QRect& geometry) {
    auto* area = new TouchLabel(this, static_cast<int>(touch_areas_.size()) + 1);
    area->setObjectName(QStringLiteral("touch_area%1").arg(touch_areas_.size() + 1));
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->setCursor(Qt::PointingHandCursor);
    area->setGeometry(geometry);
    area->show();
    touch_areas_.push_back(area);
    return area;
}

void MainWindow::remove_touch_areas() {
    for (QLabel* area : touch_areas_)
        area->deleteLater();
    touch_areas_.clear();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing runs the player's shutdown, which ends the program; the window stays until then.
    event->ignore();
    Q_EMIT close_requested();
}

// A held key sends one down and one up, whatever the keyboard's auto-repeat does: repeats that
// the window system marks are dropped, and a release followed by a press of the same key at the
// same instant (how some servers repeat) counts as the key held on. A press that comes later,
// even within the release's wait, is a new press.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->isAutoRepeat())
        return;
    const int key = event->key();
    if (const auto found = key_releases_.find(key);
        found != key_releases_.end() && found->second.pending) {
        KeyRelease& release = found->second;
        const bool repeat = event->timestamp() <= release.time + kRepeatPairMs;
        release.wait->stop();
        release.pending = false;
        if (repeat)
            return;
        Q_EMIT key_up(key);
    }
    Q_EMIT key_down(key);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    const int key = event->key();
    KeyRelease& release = key_releases_[key];
    if (event->isAutoRepeat() || release.pending)
        return;
    if (!release.wait) {
        release.wait = time_.make_timer();
        release.wait->set_callback([this, key] {
            key_releases_[key].pending = false;
            Q_EMIT key_up(key);
        });
    }
    release.time = event->timestamp();
    release.pending = true;
    release.wait->start_once(kKeyRepeatGapMs);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        begin_drag(this, event);
    else if (event->button() == Qt::RightButton)
        Q_EMIT context_menu_requested(event->globalPosition().toPoint());
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    continue_drag(this, event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The face, the speech area and the number display pass their mouse to the window, with
    // their own coordinates, so a drag can start on them too.
    if (watched == face_ || watched == speech_ || watched == number_) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                begin_drag(static_cast<QWidget*>(watched), mouse);
            else if (mouse->button() == Qt::RightButton)
                Q_EMIT context_menu_requested(mouse->globalPosition().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            continue_drag(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
            return true;
        }
    }
    if (watched == seek_bar_ && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        Q_EMIT seek_bar_pressed(mouse->button(), mouse->position().x());
        return true;
    }
    if (watched == seek_knob_) {
        const auto* mouse = dynamic_cast<QMouseEvent*>(event);
        const int x = mouse ? int(mouse->position().x()) : 0;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            Q_EMIT seek_knob_pressed(mouse->button(), x);
            return true;
        case QEvent::MouseMove:
            Q_EMIT seek_knob_moved(mouse->buttons(), x);
            return true;
        case QEvent::MouseButtonRelease:
            Q_EMIT seek_knob_released(mouse->button());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The pointer in the receiver's coordinates, counted from where this program last put the
// window rather than from where the X server had it when the event left: a move still on its
// way must not count twice.
QPoint MainWindow::pointer_in(const QWidget* receiver, const QMouseEvent* event) const {
    QPoint at = event->globalPosition().toPoint() - pos();
    if (receiver != this)
        at -= receiver->mapTo(this, QPoint());
    return at;
}

void MainWindow::begin_drag(const QWidget* receiver, QMouseEvent* event) {
    drag_anchor_ = drag_anchor(pointer_in(receiver, event), twips_per_pixel(screen()));
    // Where the program may not move its own window, the compositor drags it.
    start_system_move(this);
}

void MainWindow::continue_drag(const QWidget* receiver, QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || windowState() != Qt::WindowNoState)
        return;
    move(dragged_position(pos(), pointer_in(receiver, event), drag_anchor_,
                          twips_per_pixel(screen()), state_.skin.stick_to_bottom));
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (windowState() & Qt::WindowMinimized)
            Q_EMIT minimised_by_window_manager();
        else if (change->oldState() & Qt::WindowMinimized)
            Q_EMIT restored_by_window_manager();
    }
    QWidget::changeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT paths_dropped(paths);
}

void MainWindow::paintEvent(QPaintEvent* event) {
    if (background_.isNull())
        return;
    // Only what needs painting: a face frame repaints a small part of a large background.
    const QRect dirty = event->rect();
    QPainter painter(this);
    painter.drawPixmap(dirty.topLeft(), background_, dirty);
}

} // namespace qub
