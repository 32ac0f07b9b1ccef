/*
 * Builds the black loading window with a log label and a hidden mark label, sizes it from twips,
 * and keeps the end of the log in view. The failed state lives as the hidden label's text, which
 * load_failed reads back. A left click on the window, or on the log through the event filter,
 * emits end_requested only while that text is "1".
 */
#include "app/windows/loading_window.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace qub {

namespace {
// Sizes and places are in twips, turned into pixels by place. At the constructor's 15 twips per
// pixel the window is 255 by 85 pixels at (33, 20).
constexpr int kWidthTwips = 3825;
constexpr int kHeightTwips = 1275;
constexpr int kLeftTwips = 500;
constexpr int kTopTwips = 300;
} // namespace

LoadingWindow::LoadingWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      splash_log_(new QLabel(this)), failed_mark_(new QLabel(this)),
      log_(QStringLiteral("Now Loading...")) {
    setObjectName(QStringLiteral("LoadingWindow"));
    setWindowTitle(QStringLiteral("QUBmp"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, Qt::black);
    setPalette(back);

    splash_log_->setObjectName(QStringLiteral("splash_log"));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    splash_log_->setFont(font);
    splash_log_->setText(log_);
    splash_log_->installEventFilter(this);
    set_log_red(false);

    failed_mark_->setObjectName(QStringLiteral("failed_mark"));
    failed_mark_->setText(QStringLiteral("0"));
    failed_mark_->hide();
    place(15.0);
}

void LoadingWindow::place(double twips_per_pixel) {
    const auto px = [twips_per_pixel](int twips) { return qRound(twips / twips_per_pixel); };
    setFixedSize(px(kWidthTwips), px(kHeightTwips));
    move(px(kLeftTwips), px(kTopTwips));
    keep_newest_visible();
}

void LoadingWindow::append_log(const QString& line) {
    log_ += QStringLiteral("\r\n") + line;
    QString shown = log_;
    // log_ keeps CR LF, as log_text returns it; only the label shows plain line feeds.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    splash_log_->setText(shown);
    keep_newest_visible();
}

void LoadingWindow::reset_log() {
    log_ = QStringLiteral("Now Loading...");
    splash_log_->setText(log_);
    set_log_red(false);
    keep_newest_visible();
}

void LoadingWindow::set_log_red(bool red) {
    QPalette colours = splash_log_->palette();
    colours.setColor(QPalette::WindowText, red ? QColor(255, 0, 0) : QColor(Qt::white));
    splash_log_->setPalette(colours);
}

void LoadingWindow::set_load_failed(bool failed) {
    failed_mark_->setText(failed ? QStringLiteral("1") : QStringLiteral("0"));
}

bool LoadingWindow::load_failed() const {
    return failed_mark_->text() == QLatin1String("1");
}

void LoadingWindow::keep_newest_visible() {
    splash_log_->adjustSize();
    const int overflow = splash_log_->height() - height();
    // A label taller than the window moves up by the overflow, so the newest line sits at the
    // bottom edge. For example, a 120-pixel label in an 85-pixel window sits at y = -35.
    splash_log_->move(0, overflow > 0 ? -overflow : 0);
}

bool LoadingWindow::click_ends(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !load_failed())
        return false;
    Q_EMIT end_requested();
    return true;
}

bool LoadingWindow::eventFilter(QObject* watched, QEvent* event) {
    // A press on the log label is decided here; if it does not end the program, the event goes on
    // as usual.
    if (watched == splash_log_ && event->type() == QEvent::MouseButtonPress)
        return click_ends(static_cast<QMouseEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void LoadingWindow::mousePressEvent(QMouseEvent* event) {
    if (!click_ends(event))
        QWidget::mousePressEvent(event);
}

} // namespace qub
