#include "system/process_priority.h"

#include <QDir>
#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcPriority, "qub.system.priority")

constexpr int kHighClass = 128;
constexpr int kNormalClass = 32;
constexpr int kIdleClass = 64;
constexpr int kHighNice = -10;
constexpr int kIdleNice = 19;
} // namespace

int nice_for_class(int priority_class) {
    switch (priority_class) {
    case kHighClass:
        return kHighNice;
    case kIdleClass:
        return kIdleNice;
    default:
        return 0;
    }
}

// On Linux a nice value belongs to one thread, so every thread running now gets it; threads
// started later take it from the thread that starts them. A thread that ended meanwhile is no
// refusal.
bool set_priority_class(int priority_class) {
    const int nice = nice_for_class(priority_class);
    if (setpriority(PRIO_PROCESS, 0, nice) != 0) {
        qCWarning(lcPriority) << "priority class" << priority_class
                              << "refused:" << std::strerror(errno);
        return false;
    }
    const QStringList threads =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads) {
        const auto id = static_cast<id_t>(thread.toUInt());
        if (id != 0 && setpriority(PRIO_PROCESS, id, nice) != 0 && errno != ESRCH)
            qCWarning(lcPriority) << "thread" << id
                                  << "keeps its priority:" << std::strerror(errno);
    }
    return true;
}

bool set_normal_priority() {
    return set_priority_class(kNormalClass);
}

} // namespace qub
