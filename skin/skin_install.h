#pragma once

#include "common/dialogs.h"
#include "common/file_places.h"

#include <QString>

// Installing skin packages (.qzp: ZIP archives that hold a skin folder) into the skin install
// folder (the program's skin folder in a portable copy, else the user's). Installing does not load
// the skin; the user then picks it with "スキンの変更".
namespace qub {

// Extracts the package into the skin install folder of places and tells the user the outcome
// through boxes: "インストール完了。" or "インストールに失敗しました。", titled
// "スキンインストール". A package that would write into the default skin fails before anything
// is written; one whose top folder is a skin already installed asks first (yes/no), and "no"
// installs nothing. Used by the command word "7" and for dropped and command-line packages.
void install_skin_package(const QString& package_path, const FilePlaces& places,
                          MessageBoxes& boxes);

// The command word "7": asks the chooser for a package, then installs it. A cancelled dialog
// does nothing.
void install_skin_package(FileChooser& chooser, const FilePlaces& places, MessageBoxes& boxes);

} // namespace qub
