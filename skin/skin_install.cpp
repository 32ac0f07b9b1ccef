#include "skin/skin_install.h"

#include "common/paths.h"
#include "system/archive.h"

namespace qub {

void kaitou(const QString& package_path, const QString& program_folder,
            const MessageBoxFn& msgbox_show) {
    unzip_and_tell(package_path, program_file(program_folder, QStringLiteral("skin/")), msgbox_show,
                   QStringLiteral("スキンインストール"), QStringLiteral("インストール完了。"),
                   QStringLiteral("インストールに失敗しました。"));
}

void install_skin_package(const OpenFileFn& open_dialog, const QString& program_folder,
                          const MessageBoxFn& msgbox_show) {
    const QString package = open_dialog(QStringLiteral("スキンパッケージ（.qzp）|*.qzp"),
                                        QStringLiteral("スキンのインストール"));
    if (!package.isEmpty())
        kaitou(package, program_folder, msgbox_show);
}

} // namespace qub
