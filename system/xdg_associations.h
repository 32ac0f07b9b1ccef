#pragma once

#include <QString>
#include <QStringList>

namespace qub {

// The folders of the freedesktop layout that associations write to.
struct XdgFolders {
    QString data_home;   // applications/, mime/, icons/
    QString config_home; // mimeapps.list and the remembered defaults
};

// The user's folders: XDG_DATA_HOME and XDG_CONFIG_HOME, or their defaults under HOME.
XdgFolders user_xdg_folders();

// File associations of the player on a freedesktop desktop, box by box of the association
// dialog. Registering a box writes, in the user's folders: a MIME package with the box's type
// names, icons and (for extensions the system does not know) globs; the kinds' icons; the
// box's types as the player's defaults in mimeapps.list, remembering the defaults they replace;
// and the player's application entry listing every registered type. Removing a box takes all of
// that back and gives each type the default it had before, unless the user chose another since.
// Only the box's own types are ever touched. Files are written whole or not at all.
class XdgAssociations {
public:
    // The entry starts program_path and shows the picture at icon_path.
    XdgAssociations(XdgFolders folders, QString program_path, QString icon_path);

    void specify(int box);
    void unspecify(int box);

    // The application entry's file name ("qubmp.desktop").
    static QString entry_name();
    // Where things go, for tests and the dialog's caller.
    QString entry_path() const;
    QString package_path(int box) const;
    QString mimeapps_path() const;
    // The defaults that registered types had before, kept until their box is removed.
    QString remembered_defaults_path() const;

private:
    QStringList registered_types() const;
    void write_application_entry() const;
    void take_defaults(const QStringList& types) const;
    void give_back_defaults(const QStringList& types) const;
    void update_mime_database() const;

    XdgFolders folders_;
    QString program_path_;
    QString icon_path_;
};

} // namespace qub
