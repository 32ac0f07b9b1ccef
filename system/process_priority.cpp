#include "system/process_priority.h"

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

bool set_priority_class(int priority_class) {
    if (setpriority(PRIO_PROCESS, 0, nice_for_class(priority_class)) == 0)
        return true;
    qCWarning(lcPriority) << "priority class" << priority_class
                          << "refused:" << std::strerror(errno);
    return false;
}

bool set_normal_priority() {
    return set_priority_class(kNormalClass);
}

} // namespace qub
