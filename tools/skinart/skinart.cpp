/*
 * Provides the skin-picture steps that the builder chains together. read_scene finds the canvas
 * size and named frames in an SVG. compose appends a style rule and use elements to show layers
 * and place symbols. harden turns the converter's alpha rendering into opaque pixels that are
 * either drawing or exactly kMaskColour, and silhouette_mismatch compares a cut picture with the
 * form using that colour. expand_template and cp932_crlf produce the skin text file, and ico_file
 * packs rendered sizes into one icon; the functions share no state.
 */
#include "tools/skinart/skinart.h"

#include "common/text_codec.h"
#include "common/text_util.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtEndian>

namespace skinart {

// Converting to ARGB32 first gives unpremultiplied pixels, so a covered pixel keeps its own colour
// rather than one darkened by alpha. Alpha 128 or more counts as drawn: a pixel with alpha 127
// becomes mask colour, while one with alpha 128 keeps its RGB with alpha forced to 255.
Hardened harden(const QImage& rendered) {
    const QImage src = rendered.convertToFormat(QImage::Format_ARGB32);
    Hardened out{QImage(src.size(), QImage::Format_RGB32), 0};
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.image.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            QRgb px = kMaskColour;
            if (qAlpha(in[x]) >= 128) {
                px = in[x] | 0xFF000000u;
                if (px == kMaskColour) {
                    // Red 129 is one step above the mask colour's 128, so the pixel looks the same
                    // but is no longer cut out.
                    px = qRgb(129, 64, 64);
                    ++out.nudged;
                }
            }
            line[x] = px;
        }
    }
    return out;
}

namespace {

// Accepts only values that parse as numbers with no fraction: "40" and "40.0" give 40, while
// "40.5", "40px" or a missing attribute give nullopt.
std::optional<int> whole_attribute(const QXmlStreamAttributes& attributes, const char* name) {
    bool ok = false;
    const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
    if (!ok || value != static_cast<int>(value))
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

std::optional<Scene> read_scene(const QByteArray& svg, QString* error) {
    Scene scene;
    QXmlStreamReader xml(svg);
    // When the frames group opens, the depth is set to 1. Each start element inside it adds one
    // and each end element takes one away, so the depth is back at 0 at the group's own end tag.
    int frames_depth = 0; // element depth inside the "frames" group, 0 outside it
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && frames_depth > 0) {
            --frames_depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        const QString id = attributes.value(QLatin1String("id")).toString();
        // The first svg element fixes the canvas and adds the frame "page" covering it, so picture
        // lines can cut the whole canvas by that name. A frame rect with the id "page" read later
        // replaces it.
        if (xml.name() == QLatin1String("svg") && scene.size.isEmpty()) {
            const auto w = whole_attribute(attributes, "width");
            const auto h = whole_attribute(attributes, "height");
            if (!w || !h) {
                *error = QStringLiteral("the <svg> element needs whole pixel width and height");
                return std::nullopt;
            }
            scene.size = QSize(*w, *h);
            scene.frames.insert(QStringLiteral("page"), QRect(QPoint(0, 0), scene.size));
        }
        if (frames_depth > 0) {
            ++frames_depth;
            // A rect at any depth inside the group counts. Rects without an id are ignored, and a
            // repeated id keeps the last rectangle.
            if (xml.name() == QLatin1String("rect") && !id.isEmpty()) {
                const auto x = whole_attribute(attributes, "x");
                const auto y = whole_attribute(attributes, "y");
                const auto w = whole_attribute(attributes, "width");
                const auto h = whole_attribute(attributes, "height");
                if (!x || !y || !w || !h) {
                    *error = QStringLiteral("frame %1 needs whole x, y, width and height").arg(id);
                    return std::nullopt;
                }
                scene.frames.insert(id, QRect(*x, *y, *w, *h));
            }
        } else if (id == QLatin1String("frames")) {
            frames_depth = 1;
        }
    }
    // A parse error makes atEnd true, which ends the loop; the error is reported here with its
    // line.
    if (xml.hasError()) {
        *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return std::nullopt;
    }
    if (scene.size.isEmpty()) {
        *error = QStringLiteral("no <svg> element");
        return std::nullopt;
    }
    return scene;
}

// The extra text goes just before the last "</svg>", or at the end if there is none, so it follows
// the scene's own rules and content. Its id selectors outweigh a class rule that hides layers, and
// the use elements draw on top of the scene. Layers a and b give
// "<style>#a,#b{display:inline}</style>".
QByteArray compose(const QByteArray& svg, const QStringList& layers,
                   const QList<Placement>& placements) {
    QByteArray extra;
    if (!layers.isEmpty()) {
        QStringList selectors;
        for (const QString& layer : layers)
            selectors << QLatin1Char('#') + layer;
        extra +=
            "<style>" + selectors.join(QLatin1Char(',')).toUtf8() + "{display:inline}</style>\n";
    }
    for (const Placement& p : placements) {
        extra += QStringLiteral("<use href=\"#%1\" x=\"%2\" y=\"%3\"/>\n")
                     .arg(p.symbol)
                     .arg(p.at.x())
                     .arg(p.at.y())
                     .toUtf8();
    }
    QByteArray out = svg;
    const auto end = out.lastIndexOf("</svg>");
    out.insert(end < 0 ? out.size() : end, extra);
    return out;
}

// A page position outside the form image counts as cut, so where a frame reaches past the page the
// picture must be mask colour. The picture is read at frame-relative coordinates, and only the
// first mismatch's page position is kept while the count keeps growing.
Mismatch silhouette_mismatch(const QImage& form, const QImage& picture, QRect frame) {
    Mismatch m;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QPoint at = frame.topLeft() + QPoint(x, y);
            const bool form_cut = !form.rect().contains(at) || form.pixel(at) == kMaskColour;
            const bool picture_cut = picture.pixel(x, y) == kMaskColour;
            if (form_cut != picture_cut && m.count++ == 0)
                m.first = at;
        }
    }
    return m;
}

std::optional<QString> expand_template(const QString& text, const QMap<QString, QRect>& frames,
                                       QString* error) {
    // Captures the kind and a name running up to the first "}". With frame knob at 10,20 and size
    // 30×40, "@{xy:knob}" becomes "10,20" and "@{xywh:knob}" becomes "10,20,30,40". Text between
    // fields is copied unchanged; "@{foo:bar}" does not match and stays as written.
    static const QRegularExpression field(QStringLiteral(R"(@\{(xy|xywh):([^}]*)\})"));
    QString out;
    qsizetype done = 0;
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QString name = match.captured(2);
        const auto frame = frames.constFind(name);
        if (frame == frames.cend()) {
            *error = QStringLiteral("unknown frame \"%1\"").arg(name);
            return std::nullopt;
        }
        out += text.mid(done, match.capturedStart() - done);
        out += QStringLiteral("%1,%2").arg(frame->x()).arg(frame->y());
        if (match.captured(1) == QLatin1String("xywh"))
            out += QStringLiteral(",%1,%2").arg(frame->width()).arg(frame->height());
        done = match.capturedEnd();
    }
    return out + text.mid(done);
}

std::optional<QByteArray> cp932_crlf(const QString& text, QString* error) {
    // Encodes, decodes back and compares the two texts; a difference means that some character
    // could not be encoded. The first differing position names that character. The closing message
    // covers a decoded text that differs only beyond the end of the original.
    QString joined = qub::join_crlf(qub::split_lines(text));
    const QByteArray bytes = qub::encode_cp932(joined);
    const QString back = qub::decode_cp932(bytes);
    if (back == joined)
        return bytes;
    for (qsizetype i = 0; i < joined.size(); ++i) {
        if (i >= back.size() || back[i] != joined[i]) {
            *error = QStringLiteral("\"%1\" (U+%2) has no code in code page 932")
                         .arg(joined[i])
                         .arg(joined[i].unicode(), 4, 16, QLatin1Char('0'));
            return std::nullopt;
        }
    }
    *error = QStringLiteral("text does not survive code page 932");
    return std::nullopt;
}

// Lays out a 6-byte header, one 16-byte entry per image, then the PNG data in order, with every
// number little-endian. The first offset skips the header and entries: two images give 6 + 32 =
// 38, and each PNG's size moves the next offset on.
QByteArray ico_file(const QList<QImage>& images) {
    QList<QByteArray> pngs;
    for (const QImage& image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Each image is stored as a 32-bit ARGB PNG, matching the 32 bits per pixel written in its
        // entry.
        image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
        pngs << png;
    }
    QByteArray out;
    auto put16 = [&out](quint16 v) {
        out.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8));
    };
    auto put32 = [&put16](quint32 v) {
        put16(static_cast<quint16>(v & 0xFFFF));
        put16(static_cast<quint16>(v >> 16));
    };
    put16(0); // reserved
    put16(1); // type: icon
    put16(static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        // A side of 256 is written as 0.
        out.append(static_cast<char>(images[i].width() & 0xFF));
        out.append(static_cast<char>(images[i].height() & 0xFF));
        out.append('\0').append('\0'); // no palette, reserved
        put16(1);                      // colour planes
        put16(32);                     // bits per pixel
        put32(static_cast<quint32>(pngs[i].size()));
        put32(offset);
        offset += static_cast<quint32>(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        out += png;
    return out;
}

} // namespace skinart
