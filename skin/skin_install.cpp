#include "skin/skin_install.h"

#include "common/paths.h"
#include "system/archive.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSkinInstall, "qub.skin.install")

namespace qub {

namespace {

const QString kTitle = QStringLiteral("スキンインストール");
const QString kDefaultSkin = QStringLiteral("default");

// Whether name, extracted under skin_folder, would land in the default skin's folder: by its
// own path, or through a link already standing under the skin folder.
bool lands_in_default_skin(const QString& skin_folder, const QString& name) {
    const QString joined = resolve_inside(skin_folder, name);
    if (joined.isEmpty())
        return false; // the extraction refuses it anyway
    const QString base = QDir::cleanPath(QFileInfo(skin_folder).absoluteFilePath());
    const auto within = [](const QString& path, const QString& folder) {
        return !folder.isEmpty() && (path == folder || path.startsWith(folder + u'/'));
    };
    if (within(joined, base + u'/' + kDefaultSkin))
        return true;
    QString probe = joined;
    while (probe.size() > base.size() && !QFileInfo::exists(probe))
        probe = QFileInfo(probe).path();
    const QString real = QFileInfo(probe).canonicalFilePath();
    return within(real, QFileInfo(base + u'/' + kDefaultSkin).canonicalFilePath());
}

// The top folders of the package that already stand in the skin folder, in package order.
QStringList installed_skins(const QString& skin_folder, const std::vector<ArchiveItem>& items) {
    QStringList installed;
    for (const ArchiveItem& item : items) {
        const qsizetype slash = item.name.indexOf(u'/');
        if (slash < 0 && !item.folder)
            continue; // a loose file beside the skins
        const QString top = slash < 0 ? item.name : item.name.left(slash);
        if (!installed.contains(top) && QFileInfo(skin_folder + u'/' + top).isDir())
            installed << top;
    }
    return installed;
}

} // namespace

void install_skin_package(const QString& package_path, const FilePlaces& places,
                          MessageBoxes& boxes) {
    const QString failure = QStringLiteral("インストールに失敗しました。");
    const QString& skin_folder = places.skin_install_folder();
    const auto items = archive_items(package_path);
    if (!items) {
        boxes.message_box(failure, kStyleExclamation, kTitle);
        return;
    }
    // The default skin is what every failed skin load falls back to: no package replaces it.
    for (const ArchiveItem& item : *items) {
        if (lands_in_default_skin(skin_folder, item.name)) {
            qCWarning(lcSkinInstall).noquote()
                << package_path << "would write into the default skin:" << item.name;
            boxes.message_box(failure, kStyleExclamation, kTitle);
            return;
        }
    }
    const QStringList installed = installed_skins(skin_folder, *items);
    if (!installed.isEmpty()) {
        const QString question =
            QStringLiteral("スキン「%1」は既にインストールされています。上書きしますか？")
                .arg(installed.join(QStringLiteral("」「")));
        if (boxes.message_box(question, kStyleYesNoQuestion, kTitle) != kAnswerYes)
            return;
    }
    unzip_and_tell(package_path, skin_folder + u'/', boxes, kTitle,
                   QStringLiteral("インストール完了。"), failure);
}

void install_skin_package(FileChooser& chooser, const FilePlaces& places, MessageBoxes& boxes) {
    const QString package = chooser.open_file(QStringLiteral("スキンパッケージ（.qzp）|*.qzp"),
                                              QStringLiteral("スキンのインストール"));
    if (!package.isEmpty())
        install_skin_package(package, places, boxes);
}

} // namespace qub
