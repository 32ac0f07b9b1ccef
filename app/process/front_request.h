#pragma once

#include "app/core/player_actions.h"
#include "app/process/instance_lock.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace qub {

// A second start without files ends at once, but first asks the running player of the same
// program folder to show its main window and come to the front, as a click on the launcher
// is meant. The running player listens on a local socket in the user's runtime folder, beside
// its instance lock; only the one word below is understood.
class FrontRequests : public QObject {
    Q_OBJECT
public:
    explicit FrontRequests(PlayerActions& player);

    // Listens at path; a socket file left by a player that ended is replaced (the caller holds
    // the instance lock, so no live player owns it). False when it cannot listen.
    bool listen(const QString& path);

private:
    void take_connection();

    PlayerActions& player_;
    QLocalServer server_;
};

// The instance rule at start-up: the first player of a program folder takes its lock and
// listens for later starts. A later start without files asks that player to come forward and
// must end (false); one with files runs on its own.
bool claim_start(InstanceLock& lock, FrontRequests& requests, bool started_with_files);

// Asks the player listening at path to come to the front and waits (bounded) for its answer.
// True when it took the request.
bool ask_player_to_come_forward(const QString& path);

} // namespace qub
