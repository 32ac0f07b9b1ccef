#include "common/paths.h"

#include <QDir>
#include <QFileInfo>

namespace qub {

QString path_separator(const QString& folder) {
    return folder.endsWith(u'/') ? QString() : QStringLiteral("/");
}

QString program_file(const QString& folder, const QString& name) {
    return folder + path_separator(folder) + name;
}

QString native_separators(QString path) {
    return path.replace(u'\\', u'/');
}

QString resolve_inside(const QString& base_folder, const QString& relative_name) {
    const QString name = native_separators(relative_name);
    if (name.isEmpty() || name.contains(QChar(u'\0')) || QDir::isAbsolutePath(name))
        return {}; // a NUL cannot stand in a file name

    const QString base = QDir::cleanPath(QFileInfo(base_folder).absoluteFilePath());
    const QString joined = QDir::cleanPath(base + u'/' + name);
    if (!joined.startsWith(base + u'/'))
        return {};
    // Follow links: a link inside the folder may not lead out of it. The name itself may not
    // exist yet, so its nearest existing ancestor is what gets checked.
    const QString real_base = QFileInfo(base).canonicalFilePath();
    if (real_base.isEmpty())
        return joined;
    QString probe = joined;
    while (probe.size() > base.size() && !QFileInfo::exists(probe))
        probe = QFileInfo(probe).path();
    const QString real = QFileInfo(probe).canonicalFilePath();
    if (real != real_base && !real.startsWith(real_base + u'/'))
        return {};
    return joined;
}

} // namespace qub
