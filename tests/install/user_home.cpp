/*
 * Points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME at a temporary folder for as long as a UserHome
 * lives, and reads text files that an installed copy writes there.
 */
#include "tests/install/user_home.h"

#include "common/file_io.h"
#include "common/text_codec.h"

#include <QStringList>

namespace qub::test {

UserHome::UserHome()
    : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")), data_(qgetenv("XDG_DATA_HOME")) {
    qputenv("HOME", dir_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
}

UserHome::~UserHome() {
    qputenv("HOME", home_);
    qputenv("XDG_CONFIG_HOME", config_);
    qputenv("XDG_DATA_HOME", data_);
}

QString UserHome::config_file(const QString& name) const {
    return dir_.filePath(QStringLiteral("config/QUBmp/") + name);
}

QString UserHome::skin_folder() const {
    return dir_.filePath(QStringLiteral("data/QUBmp/skin"));
}

QStringList text_lines(const QString& path) {
    const auto bytes = read_file_bytes(path);
    if (!bytes)
        return {};
    // Lines end in CR LF, so a file ending in CR LF gives a last empty element; an unreadable file
    // gives an empty list.
    return decode_text(*bytes).split(QStringLiteral("\r\n"));
}

} // namespace qub::test
