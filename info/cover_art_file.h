#pragma once

#include <QByteArray>
#include <QString>

namespace qub {

// The loaded track's embedded picture as a file, for the desktop's media controls, which take
// pictures by URL. One picture at a time lives in the folder: the file of the previous one is
// removed when the picture changes, and the last one when this object ends. The file's name
// follows the picture's content, so a changed picture has a new URL.
class CoverArtFile {
public:
    explicit CoverArtFile(QString folder);
    ~CoverArtFile();
    CoverArtFile(const CoverArtFile&) = delete;
    CoverArtFile& operator=(const CoverArtFile&) = delete;

    // The file URL of the picture (JPEG, PNG, GIF or BMP bytes), written on its first request;
    // "" for no picture, an unknown kind or a file that cannot be written.
    QString url_for(const QByteArray& picture);

private:
    void forget();

    QString folder_;
    QByteArray picture_;
    QString path_;
};

} // namespace qub
