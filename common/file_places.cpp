/*
 * Decides where the program's files live. The portable layout keeps written files and installed
 * skins in the program folder; the installed layout moves them to QUBmp folders under the standard
 * config and data locations. decide chooses between the two once, from a marker file and a write
 * probe, and logs the choice. After that, the path methods only join names onto the folders
 * chosen.
 */
#include "common/file_places.h"

#include "common/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace qub {

namespace {

Q_LOGGING_CATEGORY(lcPlaces, "qub.places")

const QString kAppFolder = QStringLiteral("QUBmp");
const QString kInstalledMark = QStringLiteral("installed");

// Whether a file can be created in folder: the only test that holds for every reason it may
// not (permissions, a read-only mount, a full disk), and for root as well.
bool can_create_file(const QString& folder) {
    // QTemporaryFile replaces the X's with a unique name, so the probe never meets an existing
    // file.
    QTemporaryFile probe(program_file(folder, QStringLiteral(".write-check-XXXXXX")));
    return probe.open(); // removed again when probe ends
}

QString user_place(QStandardPaths::StandardLocation location, const QString& below) {
    // The result has no trailing separator, so program_file can later join names onto it with "/".
    return QStandardPaths::writableLocation(location) + u'/' + kAppFolder + below;
}

} // namespace

FilePlaces::FilePlaces(const QString& program_folder)
    : program_folder_(program_folder), user_folder_(program_folder),
      skin_install_folder_(qub::program_file(program_folder, QStringLiteral("skin"))) {}

FilePlaces FilePlaces::installed(const QString& program_folder) {
    FilePlaces places(program_folder);
    // This is the only place portable_ is cleared; every other FilePlaces stays portable.
    places.portable_ = false;
    places.user_folder_ = user_place(QStandardPaths::GenericConfigLocation, {});
    places.skin_install_folder_ =
        user_place(QStandardPaths::GenericDataLocation, QStringLiteral("/skin"));
    for (const QString& folder : {places.user_folder_, places.skin_install_folder_}) {
        // A folder that cannot be made is only logged; the places are returned all the same.
        if (!QDir().mkpath(folder))
            qCWarning(lcPlaces).noquote() << "cannot make" << folder;
    }
    return places;
}

FilePlaces FilePlaces::decide(const QString& program_folder) {
    // An installation marks its folder, so that root running it does not write into it either.
    const bool marked = QFileInfo::exists(qub::program_file(program_folder, kInstalledMark));
    // The mark is tested first, so an installed folder that happens to be writable is still
    // treated as installed.
    if (!marked && can_create_file(program_folder)) {
        qCInfo(lcPlaces).noquote() << "files are kept beside the program in" << program_folder;
        return FilePlaces(program_folder);
    }
    FilePlaces places = installed(program_folder);
    qCInfo(lcPlaces).noquote() << "the program folder" << program_folder
                               << (marked ? "is an installation" : "cannot be written")
                               << "- files are kept in" << places.user_folder_
                               << "and skins install into" << places.skin_install_folder_;
    return places;
}

QString FilePlaces::program_file(const QString& name) const {
    return qub::program_file(program_folder_, name);
}

QString FilePlaces::user_file(const QString& name) const {
    return qub::program_file(user_folder_, name);
}

QString package_manager_update_text() {
    return QStringLiteral("このQUBmpはシステムにインストールされています。\r\n"
                          "更新はパッケージマネージャーで行ってください。");
}

QStringList FilePlaces::skin_folders() const {
    const QString shipped = program_file(QStringLiteral("skin"));
    // In a portable copy the install folder is the program's own skin folder, so it is listed
    // once.
    if (skin_install_folder_ == shipped)
        return {shipped};
    return {skin_install_folder_, shipped};
}

} // namespace qub
