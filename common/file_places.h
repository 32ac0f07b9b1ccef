#pragma once

#include <QString>
#include <QStringList>

namespace qub {

// Where the program's own files are. A portable copy (a program folder the user can write: a
// folder in the home, a USB stick) keeps everything beside the executable. An installed copy
// the user cannot write keeps what it writes in the user's folders, with the same names:
//   user_file():           $XDG_CONFIG_HOME/QUBmp (else ~/.config/QUBmp)
//   skin_install_folder(): $XDG_DATA_HOME/QUBmp/skin (else ~/.local/share/QUBmp/skin)
// Every file the program writes (config.ini, default.m3u, temp.dat, mvwin.dat, version.txt,
// installed skins) is named through this class, so nothing lands anywhere else.
class FilePlaces {
public:
    FilePlaces() = default;
    // A portable copy in program_folder, without a check (tests, the updater of a copy it may
    // write).
    explicit FilePlaces(const QString& program_folder);

    // An installed copy in program_folder, without a check: its files go to the user's folders
    // (made here).
    static FilePlaces installed(const QString& program_folder);
    // Decides once, by trying to create a file in program_folder, and logs which place is used.
    // A folder holding the file "installed" (put there by the installation) is an installed copy
    // whether it can be written or not.
    static FilePlaces decide(const QString& program_folder);

    bool portable() const { return portable_; }
    const QString& program_folder() const { return program_folder_; }
    // A file shipped with the program (default skin, manual, updater): read, never written.
    QString program_file(const QString& name) const;
    // A file the program writes: config.ini, default.m3u, temp.dat, mvwin.dat, version.txt.
    QString user_file(const QString& name) const;
    // Where skin packages install; the default skin always stays in the program folder.
    const QString& skin_install_folder() const { return skin_install_folder_; }
    // Folders holding skins: the install folder, then the program folder's when it differs.
    QStringList skin_folders() const;

private:
    QString program_folder_;
    QString user_folder_;
    QString skin_install_folder_;
    bool portable_ = true;
};

// What the player's menu and the updater say in an installed copy: its package manager
// updates it.
QString package_manager_update_text();

} // namespace qub
