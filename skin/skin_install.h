#pragma once

#include "common/file_places.h"
#include "system/dialog_hooks.h"

#include <QString>

// Installing skin packages (.qzp: ZIP archives that hold a skin folder) into the skin install
// folder (the program's skin folder in a portable copy, else the user's). Installing does not load the skin; the user then picks it with "スキンの変更".
namespace qub {

// Extracts the package into the skin install folder of places and tells the user the outcome
// through msgbox_show: "インストール完了。" or "インストールに失敗しました。", titled
// "スキンインストール". A package that would write into the default skin fails before anything
// is written; one whose top folder is a skin already installed asks first (yes/no), and "no"
// installs nothing. Used by the command word "7" and for dropped and command-line packages.
void kaitou(const QString& package_path, const FilePlaces& places,
            const MessageBoxFn& msgbox_show);

// The command word "7": asks open_dialog for a package, then installs it. A cancelled dialog
// does nothing.
void install_skin_package(const OpenFileFn& open_dialog, const FilePlaces& places,
                          const MessageBoxFn& msgbox_show);

} // namespace qub
