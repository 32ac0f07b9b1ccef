#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace qub {

// Tells whether another player of the same program folder and user is running. The first
// instance holds a lock in the user's runtime folder, keyed by the program folder (the same
// folder reached through a link counts as the same); asking does not write anything when
// another instance holds it.
class InstanceLock {
public:
    explicit InstanceLock(const QString& program_folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock when it is free. Returns false when another live instance holds it.
    bool acquire();

    QString lock_path() const { return path_; }
    // Where the first instance listens for a second start (keyed like the lock).
    QString channel_path() const { return channel_path_; }

private:
    QString path_;
    QString channel_path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace qub
