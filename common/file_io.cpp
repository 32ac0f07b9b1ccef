/*
 * Reads whole files through QFile and writes them with plain POSIX calls. A temporary file beside
 * the target is filled, synced, closed and renamed over it, and it is removed again when any step
 * fails.
 */
#include "common/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace qub {

std::optional<QByteArray> read_file_bytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // A read error midway leaves readAll with partial or no data; only the device error tells that
    // apart from an empty file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

namespace {
bool write_all(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        // A write interrupted by a signal is retried, while a zero-byte write counts as failure,
        // since retrying it would loop without end.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}
} // namespace

bool write_file_atomic(const QString& path, const QByteArray& bytes) {
    // Plain system calls: every short write and the final sync are checked, which a buffered
    // writer does not promise to report.
    const QByteArray target = QFile::encodeName(path);
    // The process id keeps two running copies from sharing one temporary file.
    const QByteArray temp = target + ".tmp-" + QByteArray::number(::getpid());
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

} // namespace qub
