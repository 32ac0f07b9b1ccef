/*
 * Names and draws the file-type icons by icon index. kind_of turns an index into a table entry, or
 * into null for index 1 and any index outside the table. type_icon_name builds the theme name from
 * that entry. draw_type_icon paints a page with a folded corner, a mark for the kind and a
 * coloured band with the label, all on a 64-unit grid scaled to the requested size.
 */
#include "system/type_icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace qub {

namespace {

enum class Kind { Sound, Video, Own };

struct IconKind {
    const char16_t* name;  // theme name after "qubmp-"
    const char16_t* label; // on the band
    Kind kind;
};

// By icon index; index 1 names no icon.
constexpr std::array<IconKind, 16> kKinds = {{
    {u"mp3", u"MP3", Kind::Sound},
    {nullptr, nullptr, Kind::Sound},
    {u"ogg", u"OGG", Kind::Sound},
    {u"midi", u"MIDI", Kind::Sound},
    {u"wave", u"WAV", Kind::Sound},
    {u"wma", u"WMA", Kind::Sound},
    {u"aiff", u"AIFF", Kind::Sound},
    {u"au", u"AU", Kind::Sound},
    {u"snd", u"SND", Kind::Sound},
    {u"avi", u"AVI", Kind::Video},
    {u"wmv", u"WMV", Kind::Video},
    {u"mpeg", u"MPEG", Kind::Video},
    {u"mov", u"MOV", Kind::Video},
    {u"zip", u"ZIP", Kind::Own},
    {u"skin", u"QSF", Kind::Own},
    {u"skin-package", u"QZP", Kind::Own},
}};

// The default skin's palette.
const QColor kLine(0x3B, 0x2A, 0x3A);
const QColor kPaper(0xFF, 0xE8, 0xD8);
const QColor kCoral(0xFF, 0x7A, 0x6B);
const QColor kTeal(0x2B, 0x71, 0x67);
const QColor kBrown(0x6B, 0x4A, 0x3A);

// Index 1 and indexes outside 0 to 15 give null, which both public functions treat as no icon.
const IconKind* kind_of(int icon_index) {
    if (icon_index < 0 || icon_index >= int(kKinds.size()) || !kKinds[std::size_t(icon_index)].name)
        return nullptr;
    return &kKinds[std::size_t(icon_index)];
}

QColor band_colour(Kind kind) {
    switch (kind) {
    case Kind::Sound:
        return kCoral;
    case Kind::Video:
        return kTeal;
    case Kind::Own:
        break;
    }
    // Own kinds, and any value outside the enum, end here as brown.
    return kBrown;
}

// The mark in the upper half of the page, drawn on a 64-unit grid.
void draw_mark(QPainter& p, Kind kind) {
    p.setBrush(band_colour(kind));
    switch (kind) {
    // Two note heads joined by an unfilled beam; the brush is cleared so the path is stroked, not
    // filled.
    case Kind::Sound: {
        p.drawEllipse(QRectF(20, 24, 9, 7));
        p.drawEllipse(QRectF(34, 21, 9, 7));
        QPainterPath beam;
        beam.moveTo(28, 27);
        beam.lineTo(28, 11);
        beam.lineTo(42, 8);
        beam.lineTo(42, 24);
        p.setBrush(Qt::NoBrush);
        p.drawPath(beam);
        break;
    }
    case Kind::Video:
        p.drawRoundedRect(QRectF(17, 10, 28, 20), 3, 3);
        p.setBrush(kPaper);
        p.drawRect(QRectF(23, 14, 16, 12));
        break;
    // A headphone arc, stroked only, with two coral ear pieces at its ends.
    case Kind::Own: {
        QPainterPath band;
        band.moveTo(17, 28);
        band.cubicTo(17, 8, 45, 8, 45, 28);
        p.setBrush(Qt::NoBrush);
        p.drawPath(band);
        p.setBrush(kCoral);
        p.drawRoundedRect(QRectF(14, 20, 7, 11), 3, 3);
        p.drawRoundedRect(QRectF(41, 20, 7, 11), 3, 3);
        break;
    }
    }
}

} // namespace

QString type_icon_name(int icon_index) {
    const IconKind* kind = kind_of(icon_index);
    return kind ? u"qubmp-" + QString::fromUtf16(kind->name) : QString();
}

QImage draw_type_icon(int icon_index, int size) {
    const IconKind* kind = kind_of(icon_index);
    // A size of zero or less gives a null image instead of painting into an empty one.
    if (!kind || size <= 0)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 64-unit grid to size pixels: at 32 each unit is half a pixel and the 3-unit pen
    // becomes 1.5 pixels.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(QPen(kLine, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    QPainterPath page;
    page.moveTo(8, 3);
    page.lineTo(44, 3);
    page.lineTo(56, 15);
    page.lineTo(56, 61);
    page.lineTo(8, 61);
    page.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(44, 3);
    fold.lineTo(44, 15);
    fold.lineTo(56, 15);
    // The open fold path is filled as a closed triangle but stroked only along its two drawn
    // sides.
    p.setBrush(Qt::white);
    p.drawPath(fold);

    draw_mark(p, kind->kind);

    p.setBrush(band_colour(kind->kind));
    p.drawRoundedRect(QRectF(4, 36, 56, 20), 5, 5);
    QFont font;
    font.setBold(true);
    // Labels longer than three characters, such as MIDI or AIFF, get 12-unit text to fit the
    // 56-unit band; MP3 gets 15.
    font.setPixelSize(QString::fromUtf16(kind->label).size() > 3 ? 12 : 15);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(4, 36, 56, 20), Qt::AlignCenter, QString::fromUtf16(kind->label));
    return image;
}

} // namespace qub
