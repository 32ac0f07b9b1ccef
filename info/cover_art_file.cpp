/*
 * Keeps at most one cover picture file in the folder. url_for reuses the file when the bytes equal
 * the last picture; otherwise forget removes the old file and a new one is written under a name
 * made from the SHA-1 of the bytes. The destructor calls forget, so the last file goes too.
 */
#include "info/cover_art_file.h"

#include "common/file_io.h"
#include "info/track_tags.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace qub {

CoverArtFile::CoverArtFile(QString folder) : folder_(std::move(folder)) {}

CoverArtFile::~CoverArtFile() {
    forget();
}

void CoverArtFile::forget() {
    if (!path_.isEmpty())
        QFile::remove(path_);
    path_.clear();
    picture_.clear();
}

QString CoverArtFile::url_for(const QByteArray& picture) {
    // Comparing the full bytes lets an unchanged picture reuse its file without hashing again.
    if (picture == picture_ && !path_.isEmpty())
        return QUrl::fromLocalFile(path_).toString();
    forget();
    const QString extension = picture_extension(picture);
    // forget has already run, so a failure here leaves no file and no remembered picture.
    if (extension.isEmpty() || !QDir().mkpath(folder_))
        return {};
    const QByteArray digest = QCryptographicHash::hash(picture, QCryptographicHash::Sha1);
    const QString path =
        QDir(folder_).filePath(u"cover-" + QString::fromLatin1(digest.toHex()) + extension);
    if (!write_file_atomic(path, picture))
        return {};
    // State is stored only after a successful write, so a failed write is retried on the next
    // request.
    picture_ = picture;
    path_ = path;
    return QUrl::fromLocalFile(path_).toString();
}

} // namespace qub
