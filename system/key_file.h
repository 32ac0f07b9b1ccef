#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace qub {

// A freedesktop key file ("[Group]" lines and "key=value" lines) edited in place: lines it does
// not change, comments and unknown groups included, stay as they were.
class KeyFile {
public:
    explicit KeyFile(const QByteArray& text = {});

    std::optional<QString> value(const QString& group, const QString& key) const;
    // Replaces the key's line in the group, or adds it at the group's end (the group at the
    // file's end when it is missing).
    void set(const QString& group, const QString& key, const QString& value);
    void remove(const QString& group, const QString& key);

    QByteArray text() const;

private:
    // The line of key in group, or -1; end_of_group is where a new key of the group goes (-1
    // when the group is missing).
    int find(const QString& group, const QString& key, int* end_of_group = nullptr) const;

    QStringList lines_;
};

} // namespace qub
