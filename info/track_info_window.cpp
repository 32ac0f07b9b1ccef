/*
 * Builds a fixed-size window of labelled, read-only line edits laid out from constant pixel
 * metrics. The InfoView calls then fill it: show_box sets one box's text, colour and tooltip, and
 * show_caption sets the title. boxes_ holds the edits in kPlaces order, so a box index names the
 * same entry in both.
 */
#include "info/track_info_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

namespace qub {

namespace {

// 5175 twips (at 15 twips per pixel) wide; below the rows of the title, artist, album and
// comment, one more row for the genre, the year and the track number.
constexpr int kClientWidth = 345;
constexpr int kRowHeight = 22;
constexpr int kRowStep = kRowHeight + 2;
constexpr int kMargin = 8;
constexpr int kGap = 4;
// Five rows with a 2-pixel gap between them and none after the last: 2*8 + 5*24 - 2 = 134 pixels
// high.
constexpr QSize kClientSize(kClientWidth, 2 * kMargin + 5 * kRowStep - 2);

// A box and its label on its left.
struct Place {
    const char16_t* label;
    int row;
    int x;
    int label_width;
    int box_width;
};
constexpr int kLabelWidth = 96; // seven full-width characters
// Box width of a full row: 345 - 16 - 96 = 233 pixels.
constexpr int kWholeRow = kClientWidth - 2 * kMargin - kLabelWidth;
constexpr int kGenreWidth = 91;
constexpr int kYearX = kMargin + kLabelWidth + kGenreWidth + kGap;
constexpr int kYearLabel = 26;
constexpr int kYearWidth = 40;
// The year starts at 8+96+91+4 = 199 and the track number at 199+26+40+4 = 269, which leaves the
// track box 345-8-269-38 = 30 pixels.
constexpr int kTrackX = kYearX + kYearLabel + kYearWidth + kGap;
constexpr int kTrackLabel = 38;
// Entries follow box index order, not screen order: the year (index 4) sits to the right of the
// genre (index 5) on the last row.
constexpr std::array<Place, MediaInfo::kBoxCount> kPlaces{{
    {u"タイトル　　：", 0, kMargin, kLabelWidth, kWholeRow},
    {u"アーティスト：", 1, kMargin, kLabelWidth, kWholeRow},
    {u"アルバム名　：", 2, kMargin, kLabelWidth, kWholeRow},
    {u"コメント　　：", 3, kMargin, kLabelWidth, kWholeRow},
    {u"年：", 4, kYearX, kYearLabel, kYearWidth},
    {u"ジャンル　　：", 4, kMargin, kLabelWidth, kGenreWidth},
    {u"曲番：", 4, kTrackX, kTrackLabel, kClientWidth - kMargin - kTrackX - kTrackLabel},
}};

// Grey unless white is asked for, and every box starts grey; the text stays black on either.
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
    for (std::size_t i = 0; i < kPlaces.size(); ++i) {
        const Place& place = kPlaces[i];
        const int y = kMargin + place.row * kRowStep;
        auto* label = new QLabel(QString::fromUtf16(place.label), this);
        label->setFont(font);
        label->setGeometry(place.x, y, place.label_width, kRowHeight);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(u"Text" + QString::number(i + 1));
        edit->setReadOnly(true);
        edit->setFont(font);
        edit->setGeometry(place.x + place.label_width, y, place.box_width, kRowHeight);
        edit->setPalette(box_palette(edit->palette(), false));
        boxes_[i] = edit;
    }
}

void TrackInfoWindow::show_caption(const QString& caption) {
    setWindowTitle(caption);
}

void TrackInfoWindow::show_box(int index, const InfoBox& box) {
    QLineEdit* edit = boxes_.at(static_cast<std::size_t>(index));
    edit->setText(box.text);
    // Shows the start of a text that is longer than the box.
    edit->setCursorPosition(0);
    edit->setPalette(box_palette(edit->palette(), box.white));
    edit->setToolTip(box.source);
}

void TrackInfoWindow::open_window(bool topmost) {
    // Changing the stay-on-top flag hides a shown window and may move it, so the position is saved
    // and restored, and the window is shown again.
    const QPoint place = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    move(place);
    hide();
    show();
    raise();
    activateWindow();
}

void TrackInfoWindow::closeEvent(QCloseEvent* event) {
    // While the session is being saved the close goes through, so the window does not hold up the
    // end of the session.
    if (qApp->isSavingSession()) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
    Q_EMIT closed_by_user();
}

} // namespace qub
