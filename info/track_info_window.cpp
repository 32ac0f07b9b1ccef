#include "info/track_info_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

namespace qub {

namespace {

// 5175 × 1545 twips at 15 twips per pixel.
constexpr QSize kClientSize(345, 103);
constexpr int kLabelWidth = 96;
constexpr int kRowHeight = 22;
constexpr int kMargin = 8;

const std::array<const char16_t*, MediaInfo::kBoxCount> kLabels{
    u"タイトル　　：", u"アーティスト：", u"アルバム名　：", u"コメント　　："};

QPalette box_palette(const QPalette& base, bool white) {
    QPalette palette = base;
    palette.setColor(QPalette::Base, white ? QColor(255, 255, 255) : QColor(192, 192, 192));
    palette.setColor(QPalette::Text, Qt::black);
    return palette;
}

} // namespace

TrackInfoWindow::TrackInfoWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("TrackInfoWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowTitle(QStringLiteral("MP3/MIDI 情報"));
    setFixedSize(kClientSize);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(9);
    for (int i = 0; i < MediaInfo::kBoxCount; ++i) {
        const int y = kMargin + i * (kRowHeight + 2);
        auto* label = new QLabel(QString::fromUtf16(kLabels[static_cast<std::size_t>(i)]), this);
        label->setFont(font);
        label->setGeometry(kMargin, y, kLabelWidth, kRowHeight);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(u"Text" + QString::number(i + 1));
        edit->setReadOnly(true);
        edit->setFont(font);
        edit->setGeometry(kMargin + kLabelWidth, y, kClientSize.width() - 2 * kMargin - kLabelWidth,
                          kRowHeight);
        edit->setPalette(box_palette(edit->palette(), false));
        boxes_[static_cast<std::size_t>(i)] = edit;
    }
}

void TrackInfoWindow::show_caption(const QString& caption) {
    setWindowTitle(caption);
}

void TrackInfoWindow::show_box(int index, const InfoBox& box) {
    QLineEdit* edit = boxes_.at(static_cast<std::size_t>(index));
    edit->setText(box.text);
    edit->setCursorPosition(0);
    edit->setPalette(box_palette(edit->palette(), box.white));
}

void TrackInfoWindow::open_window(bool topmost) {
    const QPoint place = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    move(place);
    hide();
    show();
    raise();
    activateWindow();
}

void TrackInfoWindow::closeEvent(QCloseEvent* event) {
    if (qApp->isSavingSession()) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
    Q_EMIT closed_by_user();
}

} // namespace qub
