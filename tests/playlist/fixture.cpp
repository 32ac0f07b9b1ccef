/*
 * Implements FileTree, a QTemporaryDir whose helpers make files and folders inside it. A failure
 * is reported with ADD_FAILURE, so the test keeps running and the helper still returns the full
 * path.
 */
#include "tests/playlist/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace qub::test {

FileTree::FileTree() {
    if (!dir_.isValid())
        ADD_FAILURE() << "cannot create a temporary folder";
}

QString FileTree::path(const QString& relative) const {
    return dir_.filePath(relative);
}

QString FileTree::write(const QString& relative, const QByteArray& bytes) {
    const QString full = path(relative);
    // Creating the parent folders first lets nested paths such as "album/sub/c.mp3" be written in
    // one call.
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    // A short write counts as a failure, just as a failed open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << full.toStdString();
    return full;
}

void FileTree::touch(const QStringList& relatives) {
    for (const QString& relative : relatives)
        write(relative);
}

QString FileTree::make_folder(const QString& relative) {
    const QString full = path(relative);
    if (!QDir().mkpath(full))
        ADD_FAILURE() << "cannot create " << full.toStdString();
    return full;
}

QStringList FileTree::expand(const QStringList& texts) const {
    QStringList out;
    // text is taken by value, so replace edits a copy and leaves the caller's list unchanged.
    for (QString text : texts)
        out.append(text.replace(QStringLiteral("%R"), root()));
    return out;
}

} // namespace qub::test
