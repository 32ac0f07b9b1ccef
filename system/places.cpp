/*
 * Builds the starting places for a folder chooser and finds which one holds a path. system_places
 * lists home and root first, then each ready mounted volume not yet listed; place_holding picks
 * the place with the longest root containing a path, and place_ready checks a folder before it is
 * shown.
 */
#include "system/places.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace qub {

QList<Place> system_places() {
    const QString home = QDir::homePath();
    QList<Place> places{{QStringLiteral("ホーム (%1)").arg(home), home},
                        {QStringLiteral("/"), QStringLiteral("/")}};
    // Each root is listed once, so a volume mounted at the home folder or at / adds nothing.
    const auto listed = [&places](const QString& path) {
        return std::any_of(places.cbegin(), places.cend(),
                           [&path](const Place& place) { return place.path == path; });
    };
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || !QFileInfo(root).isDir() || listed(root))
            continue;
        const QString name = volume.displayName();
        places.append({name == root ? root : QStringLiteral("%1 (%2)").arg(name, root), root});
    }
    return places;
}

int place_holding(const QList<Place>& places, const QString& path) {
    const QString folder = QDir::cleanPath(path);
    int best = -1;
    qsizetype best_length = -1;
    for (int i = 0; i < places.size(); ++i) {
        const QString root = QDir::cleanPath(places[i].path);
        // Root / holds every path, and the added slash keeps /media/a from holding /media/ab.
        const bool holds = folder == root || root == u"/" || folder.startsWith(root + u'/');
        if (holds && root.size() > best_length) {
            best = i;
            best_length = root.size();
        }
    }
    return best;
}

bool place_ready(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace qub
