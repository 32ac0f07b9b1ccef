#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace qub {

// A starting point of the ZIP tool's destination chooser, where a Windows program had drives.
struct Place {
    QString label;
    QString path;
};

// The user's home folder, the file-system root, then every other mounted volume that is a
// folder and ready, each once.
QList<Place> system_places();

using PlacesFn = std::function<QList<Place>()>;

// Index of the place whose folder holds path most closely (its longest leading folder); -1
// when none does.
int place_holding(const QList<Place>& places, const QString& path);

// A place can be shown when its folder exists and can be listed.
bool place_ready(const QString& path);

} // namespace qub
