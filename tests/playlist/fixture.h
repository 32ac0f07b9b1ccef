#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qub::test {

// A temporary folder holding real files, for readers that test whether entries exist.
class FileTree {
public:
    FileTree();
    // The folder's own path, without a trailing separator.
    QString root() const { return dir_.path(); }
    // root + "/" + relative.
    QString path(const QString& relative) const;
    // Creates the file (and its folders) holding the bytes; returns its full path.
    QString write(const QString& relative, const QByteArray& bytes = {});
    // Creates each file empty.
    void touch(const QStringList& relatives);
    // Creates the folder (and its parents); returns its full path.
    QString make_folder(const QString& relative);
    // "%R" replaced by the root, in each text.
    QStringList expand(const QStringList& texts) const;

private:
    QTemporaryDir dir_;
};

} // namespace qub::test
