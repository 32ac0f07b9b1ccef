// qubtool skin-check FILE.qsf: reads a skin as the loader would and reports every problem as
// FILE:LINE: message, then a summary. Exit 0 when the skin would load, 1 when the loader would
// reject it or stop with a load error, 2 on wrong usage.
#include "skin/skin_check.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>

namespace {

qub::PictureStatus probe_picture(const QString& path) {
    if (!QFileInfo(path).isFile())
        return qub::PictureStatus::Missing;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read().isNull() ? qub::PictureStatus::Unreadable : qub::PictureStatus::Ok;
}

const char* verdict_text(qub::SkinVerdict verdict) {
    switch (verdict) {
    case qub::SkinVerdict::Loads:
        return "the skin loads";
    case qub::SkinVerdict::Rejected:
        return "the loader rejects it and loads the default skin instead";
    case qub::SkinVerdict::LoadError:
        return "the loader stops with a load error";
    }
    return "";
}

} // namespace

int run_skin_check(const QStringList& args) {
    QTextStream out(stdout);
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: qubtool skin-check FILE.qsf\n";
        return 2;
    }
    const QString& file = args.front();
    const std::optional<qub::ParsedSkin> skin =
        qub::read_skin_file(QFileInfo(file).absoluteFilePath());
    if (!skin) {
        out << file << ": error: the file cannot be read\n";
        return 1;
    }
    const qub::SkinCheck check = qub::check_skin(*skin, probe_picture);
    for (const qub::SkinProblem& problem : check.problems)
        out << file << ':' << problem.line << ": " << problem.message << '\n';
    const auto count = check.problems.size();
    out << file << ": " << count << (count == 1 ? " problem; " : " problems; ")
        << verdict_text(check.verdict) << '\n';
    return check.verdict == qub::SkinVerdict::Loads ? 0 : 1;
}
