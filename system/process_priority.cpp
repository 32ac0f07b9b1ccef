#include "system/process_priority.h"

#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcPriority, "qub.system.priority")
} // namespace

bool set_normal_priority() {
    if (setpriority(PRIO_PROCESS, 0, 0) == 0)
        return true;
    qCWarning(lcPriority) << "normal priority refused:" << std::strerror(errno);
    return false;
}

} // namespace qub
