#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qub::test {

// HOME, XDG_CONFIG_HOME and XDG_DATA_HOME of a temporary folder for as long as it lives, for
// this process and the programs it starts; the old values come back at the end.
class UserHome {
public:
    UserHome();
    ~UserHome();
    UserHome(const UserHome&) = delete;
    UserHome& operator=(const UserHome&) = delete;

    QString path() const { return dir_.path(); }
    // Where an installed copy keeps config.ini and its other files.
    QString config_file(const QString& name) const;
    // Where an installed copy installs skins.
    QString skin_folder() const;

private:
    QTemporaryDir dir_;
    QByteArray home_, config_, data_;
};

// The lines of a CP932 text file with CR LF line ends; empty when it cannot be read.
QStringList text_lines(const QString& path);

} // namespace qub::test
