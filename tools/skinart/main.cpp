// skinart: builds a skin's pictures, icon and skin file from SVG scenes and a manifest.
//
//   skinart MANIFEST OUTDIR RSVG_CONVERT
//
// Manifest lines (blank lines and lines starting with "#" are skipped; file names are
// relative to the manifest's folder, outputs go to OUTDIR):
//   scene FILE.svg                 the scene that the following lines cut from
//   form NAME LAYER...             the whole page with these layers shown: the background
//                                  picture, whose silhouette the later pictures must keep
//   picture NAME FRAME ITEM...     the frame cut from the page; an ITEM is a layer to show or
//                                  SYMBOL@FRAME, a symbol placed at that frame's corner
//   icon NAME SIZE...              the page rendered at each size into one icon file
//   text NAME TEMPLATE             the template with frames filled in, as code page 932, CR LF
#include "common/file_io.h"
#include "tools/skinart/skinart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <utility>

namespace {

// Holds state that carries from one manifest line to the next: the current scene's SVG bytes and
// frames, and the last form picture that later picture lines are checked against. run is called
// once per line in manifest order, so a scene line must come before anything cut from it, and a
// form line before the pictures whose silhouette it should guard.
class Builder {
public:
    Builder(QString base, QString out, QString rsvg)
        : base_(std::move(base)), out_(std::move(out)), rsvg_(std::move(rsvg)) {}

    // Runs one manifest line; false (with error_ set) when it fails.
    bool run(const QStringList& words) {
        // words is never empty here, because main skips blank lines and splitting a trimmed
        // non-empty line with SkipEmptyParts leaves at least one word.
        const QString& verb = words[0];
        if (verb == QLatin1String("scene") && words.size() == 2)
            return scene(words[1]);
        // Any other verb before the first scene gets "no scene yet", even with a wrong word count.
        // A scene line with a wrong word count skips this test and ends at "cannot read this
        // line".
        if (svg_.isEmpty() && verb != QLatin1String("scene"))
            return fail(QStringLiteral("no scene yet"));
        if (verb == QLatin1String("form") && words.size() >= 2)
            return form(words[1], words.mid(2));
        if (verb == QLatin1String("picture") && words.size() >= 3)
            return picture(words[1], words[2], words.mid(3));
        if (verb == QLatin1String("icon") && words.size() >= 3)
            return icon(words[1], words.mid(2));
        if (verb == QLatin1String("text") && words.size() == 3)
            return text(words[1], words[2]);
        return fail(QStringLiteral("cannot read this line"));
    }

    const QString& error() const { return error_; }
    // Hands over the warnings gathered since the last call and leaves the list empty, so each
    // warning is reported once, under the line that caused it.
    QStringList take_warnings() { return std::exchange(warnings_, {}); }

private:
    bool fail(QString message) {
        error_ = std::move(message);
        return false;
    }

    // The bytes are kept only after read_scene succeeds, so a failing scene line leaves the
    // previous scene in place. Clearing form_ means that the new scene's pictures go unchecked
    // until a new form line runs.
    bool scene(const QString& file) {
        const auto bytes = qub::read_file_bytes(base_ + file);
        if (!bytes)
            return fail(QStringLiteral("cannot read %1").arg(file));
        QString why;
        auto scene = skinart::read_scene(*bytes, &why);
        if (!scene)
            return fail(QStringLiteral("%1: %2").arg(file, why));
        svg_ = *bytes;
        scene_ = *scene;
        form_ = QImage();
        return true;
    }

    // Pipes the SVG into the converter's standard input and reads a PNG from its standard output.
    // A side of 0 keeps the scene's own size, while a positive side asks for a square of that many
    // pixels. A run over 60 seconds, a crash or a non-zero exit puts the converter's standard
    // error into error_.
    std::optional<QImage> render(const QByteArray& svg, int side = 0) {
        QProcess rsvg;
        QStringList args{QStringLiteral("--format=png")};
        if (side > 0)
            args << QStringLiteral("--width=%1").arg(side)
                 << QStringLiteral("--height=%1").arg(side);
        rsvg.start(rsvg_, args);
        rsvg.write(svg);
        rsvg.closeWriteChannel();
        if (!rsvg.waitForFinished(60000) || rsvg.exitStatus() != QProcess::NormalExit ||
            rsvg.exitCode() != 0) {
            error_ = QStringLiteral("%1 failed: %2")
                         .arg(rsvg_, QString::fromLocal8Bit(rsvg.readAllStandardError()));
            return std::nullopt;
        }
        QImage image;
        if (!image.loadFromData(rsvg.readAllStandardOutput(), "PNG")) {
            error_ = QStringLiteral("%1 gave no picture").arg(rsvg_);
            return std::nullopt;
        }
        return image;
    }

    // The page with the items shown, hardened, before cutting.
    std::optional<QImage> page(const QStringList& items) {
        // Items without "@" are layer ids to show. "SYMBOL@FRAME" splits at the first "@", so
        // "knob@volume" places symbol knob at the top-left corner of frame volume.
        QStringList layers;
        QList<skinart::Placement> placements;
        for (const QString& item : items) {
            const auto at = item.indexOf(QLatin1Char('@'));
            if (at < 0) {
                layers << item;
                continue;
            }
            const auto frame = scene_.frames.constFind(item.mid(at + 1));
            if (frame == scene_.frames.cend()) {
                error_ = QStringLiteral("unknown frame in %1").arg(item);
                return std::nullopt;
            }
            placements << skinart::Placement{item.left(at), frame->topLeft()};
        }
        // The composed SVG is rendered, then hardened into drawing and mask-colour pixels only.
        // Drawing pixels that were exactly the mask colour are reported as a warning, not as an
        // error.
        auto rendered = render(skinart::compose(svg_, layers, placements));
        if (!rendered)
            return std::nullopt;
        auto hard = skinart::harden(*rendered);
        if (hard.nudged > 0) {
            warnings_ << QStringLiteral("%1 pixels of exactly the mask colour were moved off it")
                             .arg(hard.nudged);
        }
        return hard.image;
    }

    bool save(const QImage& image, const QString& name) {
        if (!image.save(out_ + name, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(name));
        return true;
    }

    bool form(const QString& name, const QStringList& items) {
        // The form is saved whole and also kept as the reference that later picture lines of this
        // scene are compared with.
        auto image = page(items);
        if (!image)
            return false;
        form_ = *image;
        return save(form_, name);
    }

    bool picture(const QString& name, const QString& frame_name, const QStringList& items) {
        const auto frame = scene_.frames.constFind(frame_name);
        if (frame == scene_.frames.cend())
            return fail(QStringLiteral("unknown frame %1").arg(frame_name));
        auto image = page(items);
        if (!image)
            return false;
        // The cut is taken from the full page at the frame's rectangle. The silhouette check then
        // compares each cut pixel with the form's pixel at the same page position.
        const QImage cut = image->copy(*frame);
        // If no form line has run since the current scene was loaded, the picture is written
        // unchecked.
        if (!form_.isNull()) {
            const auto m = skinart::silhouette_mismatch(form_, cut, *frame);
            if (m.count > 0) {
                return fail(QStringLiteral("%1 does not keep the background's silhouette: %2 "
                                           "pixels differ, the first at %3,%4")
                                .arg(name)
                                .arg(m.count)
                                .arg(m.first.x())
                                .arg(m.first.y()));
            }
        }
        return save(cut, name);
    }

    bool icon(const QString& name, const QStringList& sizes) {
        QList<QImage> images;
        for (const QString& size : sizes) {
            bool ok = false;
            // 256 is the largest side an icon entry can record. Each size is a fresh render of the
            // page at that side, not a scaled copy of another size.
            const int side = size.toInt(&ok);
            if (!ok || side < 1 || side > 256)
                return fail(QStringLiteral("icon size %1 is not 1 to 256").arg(size));
            auto image = render(svg_, side);
            if (!image)
                return false;
            images << *image;
        }
        // The function returns early if any size fails, so an icon is written only when every size
        // rendered.
        if (!qub::write_file_atomic(out_ + name, skinart::ico_file(images)))
            return fail(QStringLiteral("cannot write %1").arg(name));
        return true;
    }

    // The template is read as UTF-8, its frame fields are replaced with numbers and the result is
    // encoded. The output file is written only when every step succeeds.
    bool text(const QString& name, const QString& template_file) {
        const auto bytes = qub::read_file_bytes(base_ + template_file);
        if (!bytes)
            return fail(QStringLiteral("cannot read %1").arg(template_file));
        QString why;
        const auto expanded =
            skinart::expand_template(QString::fromUtf8(*bytes), scene_.frames, &why);
        if (!expanded)
            return fail(QStringLiteral("%1: %2").arg(template_file, why));
        const auto encoded = skinart::cp932_crlf(*expanded, &why);
        if (!encoded)
            return fail(QStringLiteral("%1: %2").arg(template_file, why));
        if (!qub::write_file_atomic(out_ + name, *encoded))
            return fail(QStringLiteral("cannot write %1").arg(name));
        return true;
    }

    QString base_;
    QString out_;
    QString rsvg_;
    QByteArray svg_;
    skinart::Scene scene_;
    QImage form_;
    QString error_;
    QStringList warnings_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 4) {
        err << "usage: skinart MANIFEST OUTDIR RSVG_CONVERT\n";
        return 2;
    }
    const QString manifest = args[1];
    const auto bytes = qub::read_file_bytes(manifest);
    if (!bytes) {
        err << "skinart: cannot read " << manifest << '\n';
        return 1;
    }
    // Creates the output folder if missing. A failure here is not checked; it shows up later as a
    // "cannot write" error.
    QDir().mkpath(args[2]);
    // Both folders end in "/" so the builder can append file names directly. Manifest file names
    // are taken relative to the manifest's folder, not to the working directory.
    Builder builder(QFileInfo(manifest).absolutePath() + QLatin1Char('/'),
                    QDir(args[2]).absolutePath() + QLatin1Char('/'), args[3]);
    // Lines are split on LF only; trimming then removes a trailing CR, so CR LF manifests read the
    // same.
    const QStringList lines = QString::fromUtf8(*bytes).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Words are separated by spaces only, so a tab stays inside a word.
        const bool ok = builder.run(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        // Warnings are printed before the error check so that those of a failing line still
        // appear. i + 1 makes the reported line count start at 1.
        for (const QString& warning : builder.take_warnings())
            err << manifest << ':' << i + 1 << ": warning: " << warning << '\n';
        // The first failing line stops the build with exit code 1; files written by earlier lines
        // stay in place.
        if (!ok) {
            err << manifest << ':' << i + 1 << ": " << builder.error() << '\n';
            return 1;
        }
    }
    return 0;
}
