/*
 * Draws the lyrics window: a frameless top-level widget whose background picture follows the short
 * or tall layout, a title strip of labels with one-pixel shadows shown only when tall, and a
 * LyricsBox that keeps its rows in a pixmap. Callers draw rows and the overlay line into the box's
 * pixmaps, which then repaints only the changed area. draw_row and draw_overlay remember what they
 * last drew and skip an identical call until clear_box or clear_overlay forgets it. An event
 * filter on the window and its parts drags the window and asks for its menu.
 */
#include "info/lyrics_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace qub {

namespace {

constexpr QSize kBoxSize(553, 44);
constexpr int kOverlayHeight = 18;
constexpr QPoint kRow1(1, 0);
// Row 2 starts at y = 19, just below the 18-pixel overlay, so the overlay covers only row 1.
constexpr QPoint kRow2(1, 19);

QLabel* strip_label(QWidget* strip, const QString& name, const QFont& font, const QColor& colour) {
    auto* label = new QLabel(strip);
    label->setObjectName(name);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // A translucent label lets the strip's black and the shadow beneath show through.
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

void paint_black(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    // Without auto-fill the Window colour set above is not painted.
    widget->setAutoFillBackground(true);
}

} // namespace

LyricsBox::LyricsBox(QWidget* parent, QSize size, int overlay_height)
    : QWidget(parent), canvas_(size), overlay_(size.width(), overlay_height) {
    setObjectName(QStringLiteral("lyrics_box"));
    canvas_.fill(Qt::black);
    overlay_.fill(Qt::black);
    // paintEvent covers each asked area with the canvas, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LyricsBox::clear_canvas() {
    canvas_.fill(Qt::black);
    update();
}

void LyricsBox::clear_overlay() {
    overlay_.fill(Qt::black);
    update(0, 0, overlay_width_, overlay_.height());
}

void LyricsBox::set_overlay_width(int width) {
    width = std::max(width, 1);
    if (width == overlay_width_)
        return;
    // Only the band between the old and new widths changes: going from 100 to 130, or back,
    // repaints x 100 to 130. While hidden, the width is only stored.
    const int from = std::min(width, overlay_width_);
    const int to = std::max(width, overlay_width_);
    overlay_width_ = width;
    if (overlay_shown_)
        update(from, 0, to - from, overlay_.height());
}

void LyricsBox::set_overlay_shown(bool shown) {
    overlay_shown_ = shown;
    update(0, 0, overlay_width_, overlay_.height());
}

void LyricsBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawPixmap(area, canvas_, area);
    if (!overlay_shown_)
        return;
    // The overlay is clipped to x from 0 to overlay_width_ and to its own height, over the canvas
    // just drawn.
    const QRect shown = area & QRect(0, 0, overlay_width_, overlay_.height());
    if (!shown.isEmpty())
        painter.drawPixmap(shown, overlay_, shown);
}

LyricsWindow::LyricsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("LyricsWindow"));
    setWindowTitle(QStringLiteral("歌詞/カラオケWindow"));
    paint_black(this);
    backgrounds_[0].load(QStringLiteral(":/lyrics/short.png"));
    backgrounds_[1].load(QStringLiteral(":/lyrics/tall.png"));

    lyrics_font_ = QFont(QStringLiteral("System"));
    lyrics_font_.setPointSizeF(13.5);

    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("title_strip"));
    strip_->setGeometry(7, 7, kBoxSize.width(), 33);
    paint_black(strip_);
    QFont title_font(QStringLiteral("ＭＳ Ｐゴシック"));
    title_font.setPointSizeF(18.75);
    QFont artist_font(QStringLiteral("ＭＳ Ｐゴシック"));
    artist_font.setPointSizeF(11.25);
    artist_font.setBold(true);
    // Shadows first, so that each label is drawn over its shadow.
    title_shadow_ =
        strip_label(strip_, QStringLiteral("title_shadow"), title_font, QColor(232, 75, 0));
    title_ = strip_label(strip_, QStringLiteral("title"), title_font, QColor(255, 192, 128));
    artist_shadow_ =
        strip_label(strip_, QStringLiteral("artist_shadow"), artist_font, QColor(55, 16, 239));
    artist_ = strip_label(strip_, QStringLiteral("artist"), artist_font, QColor(128, 128, 255));
    title_->move(2, 2);
    title_shadow_->move(3, 3);
    artist_->move(0, 10);
    artist_shadow_->move(1, 11);

    box_ = new LyricsBox(this, kBoxSize, kOverlayHeight);

    // The filter goes on the window and each child so that a press or drag anywhere on it reaches
    // eventFilter.
    for (QWidget* part : std::initializer_list<QWidget*>{this, box_, strip_, title_, title_shadow_,
                                                         artist_, artist_shadow_})
        part->installEventFilter(this);
    set_tall_layout(false);
}

void LyricsWindow::set_tall_layout(bool tall) {
    tall_ = tall;
    setFixedSize(kWidth, tall ? kTallHeight : kShortHeight);
    strip_->setVisible(tall);
    // When tall, the box moves down to y 39 under the strip; when short, it takes the strip's
    // place at y 7.
    box_->setGeometry(7, tall ? 39 : 7, kBoxSize.width(), kBoxSize.height());
    update();
}

void LyricsWindow::show_window(bool topmost) {
    // setWindowFlag hides the window and can move it, so the position is kept and restored, and
    // show() follows either way.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != topmost) {
        const QPoint place = pos();
        setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        move(place);
    }
    show();
}

void LyricsWindow::hide_window() {
    hide();
}

void LyricsWindow::restore_window() {
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

void LyricsWindow::draw_text(QPixmap& picture, QPoint at, const QString& text,
                             const QColor& colour) {
    QPainter painter(&picture);
    painter.setFont(lyrics_font_);
    painter.setPen(colour);
    const QFontMetrics metrics(lyrics_font_);
    // drawText takes the baseline, so adding the ascent makes `at` the top-left of the text.
    painter.drawText(at.x(), at.y() + metrics.ascent(), text);
}

void LyricsWindow::clear_box() {
    box_->clear_canvas();
    // Forgetting the rows makes the next draw_row draw even an unchanged text.
    rows_ = {};
}

void LyricsWindow::draw_row(int row, const QString& text, const QColor& colour) {
    // Row 1 uses slot 0 and kRow1; any other number uses slot 1 and kRow2.
    RowDrawing& last = rows_[row == 1 ? 0 : 1];
    if (last.drawn && last.text == text && last.colour == colour)
        return; // the box keeps it already
    last = {text, colour, true};
    // The text is drawn over what the canvas already holds; only clear_box blanks it.
    draw_text(box_->canvas(), row == 1 ? kRow1 : kRow2, text, colour);
    box_->update();
}

int LyricsWindow::box_inner_width() const {
    return kBoxSize.width();
}

void LyricsWindow::clear_overlay() {
    box_->clear_overlay();
    overlay_drawn_ = false;
}

void LyricsWindow::set_overlay_width(int width) {
    box_->set_overlay_width(width);
}

// The overlay holds the whole line in green; its width decides how much of it shows.
void LyricsWindow::draw_overlay(const QString& text) {
    if (overlay_drawn_ && text == overlay_text_)
        return;
    overlay_text_ = text;
    overlay_drawn_ = true;
    // The overlay is blanked before the line is drawn, so a shorter text leaves nothing of the old
    // one.
    box_->overlay().fill(Qt::black);
    draw_text(box_->overlay(), kRow1, text, kSungColour);
    box_->update(0, 0, box_->overlay_width(), kOverlayHeight);
}

void LyricsWindow::set_overlay_shown(bool shown) {
    box_->set_overlay_shown(shown);
}

// The karaoke measures the same few texts again and again while a line is sung; shaping them
// each time would cost more than the rest of its step.
int LyricsWindow::text_width(const QString& text) const {
    constexpr qsizetype kKeptWidths = 512;
    if (const auto kept = widths_.constFind(text); kept != widths_.cend())
        return *kept;
    if (widths_.size() >= kKeptWidths)
        widths_.clear();
    const int width = QFontMetrics(lyrics_font_).horizontalAdvance(text);
    widths_.insert(text, width);
    return width;
}

void LyricsWindow::set_title(const QString& text) {
    for (QLabel* label : {title_, title_shadow_}) {
        label->setText(text);
        // adjustSize makes the label as wide as its text, which title_width and artist_width
        // report.
        label->adjustSize();
    }
}

void LyricsWindow::set_artist(const QString& text) {
    for (QLabel* label : {artist_, artist_shadow_}) {
        label->setText(text);
        label->adjustSize();
    }
}

void LyricsWindow::set_title_x(int x) {
    title_->move(x, title_->y());
    // The shadow keeps its one-pixel offset to the right.
    title_shadow_->move(x + 1, title_shadow_->y());
}

void LyricsWindow::set_artist_x(int x) {
    artist_->move(x, artist_->y());
    artist_shadow_->move(x + 1, artist_shadow_->y());
}

int LyricsWindow::title_width() const {
    return title_->width();
}

int LyricsWindow::artist_width() const {
    return artist_->width();
}

int LyricsWindow::strip_inner_width() const {
    return strip_->width();
}

void LyricsWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, backgrounds_[tall_ ? 1 : 0]);
}

// Left press and drag on any part moves the window; a right press asks for the pop-up menu.
bool LyricsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Keeps the cursor's offset from the window's corner: window at (100, 100), press at
            // (130, 110) gives (30, 10); a move to (200, 150) then puts the window at (170, 140).
            drag_offset_ = mouse->globalPosition().toPoint() - pos();
        } else if (mouse->button() == Qt::RightButton) {
            Q_EMIT menu_requested(mouse->globalPosition().toPoint());
        }
        // Every press on a watched widget is eaten, other buttons included, so no part handles
        // presses itself.
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            move(mouse->globalPosition().toPoint() - drag_offset_);
        return true;
    }
    default:
        return false;
    }
}

} // namespace qub
