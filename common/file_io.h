#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qub {

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<QByteArray> read_file_bytes(const QString& path);

// Writes a file atomically: a temporary file beside it is written, flushed and renamed over the
// old one, so a crash or a full disk leaves the old file whole. Returns false on any failure.
bool write_file_atomic(const QString& path, const QByteArray& bytes);

} // namespace qub
