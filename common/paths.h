#pragma once

#include <QString>

namespace qub {

// "" when the folder path already ends in a separator (the file-system root), else "/".
QString path_separator(const QString& folder);

// folder + path separator + name: a file beside the executable.
QString program_file(const QString& folder, const QString& name);

// A path as written in a skin or playlist ("\" may separate folders) turned into a native one.
QString native_separators(QString path);

// Resolves a relative name inside base_folder. Returns "" when the result would lie outside
// base_folder (an absolute name, ".." climbing out, or a symbolic link leading out).
QString resolve_inside(const QString& base_folder, const QString& relative_name);

} // namespace qub
