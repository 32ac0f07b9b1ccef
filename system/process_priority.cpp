/*
 * Maps the menu's priority classes to nice values, then checks and applies them on Linux.
 * nice_rights reads the current nice value, the RLIMIT_NICE soft limit and CAP_SYS_NICE.
 * priority_refusal compares a class's target with those rights, and set_priority_class applies the
 * target to the process and each of its threads. PriorityChoice ties these to the options record
 * through apply_saved at start-up, offer while the menu shows and choose on a pick, and each of
 * them reads the rights afresh through its NicePort.
 */
#include "system/process_priority.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcPriority, "qub.system.priority")

constexpr int kHighNice = -10;
constexpr int kIdleNice = 19;
// Nice values run from -20 to 19; RLIMIT_NICE counts them as 20 - nice.
constexpr int kNiceLimitBase = 20;
constexpr int kHighestPriorityNice = -20;
// Bit number of CAP_SYS_NICE in the capability masks of /proc.
constexpr int kCapSysNice = 23;

const QString kNormalFromNextStart =
    QStringLiteral("この起動中は今の優先度のままです。次回の起動から「通常」になります。");

QString class_caption(int priority_class) {
    switch (priority_class) {
    case kHighPriorityClass:
        return QStringLiteral("高い");
    case kIdlePriorityClass:
        return QStringLiteral("低い");
    default:
        return QStringLiteral("通常");
    }
}

// Whether the effective capabilities of this process hold CAP_SYS_NICE.
bool holds_cap_sys_nice() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("CapEff:")) {
            bool ok = false;
            // The value after the seven-character tag is hexadecimal; a line that does not parse
            // counts as not capable.
            const qulonglong caps = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (caps >> kCapSysNice & 1U) != 0;
        }
    }
    return false;
}
} // namespace

int nice_for_class(int priority_class) {
    switch (priority_class) {
    case kHighPriorityClass:
        return kHighNice;
    case kIdlePriorityClass:
        return kIdleNice;
    default:
        return 0;
    }
}

NiceRights nice_rights() {
    NiceRights rights;
    // getpriority can return -1 as a real value, so only errno tells a failure; on failure nice
    // stays 0.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (errno == 0)
        rights.nice = nice;
    rlimit limit{};
    // A soft limit of 15 gives 20 - 15 = 5, allowing nice 5 and above; 40 or unlimited allows down
    // to -20. If getrlimit fails, lowest_allowed stays 20.
    if (getrlimit(RLIMIT_NICE, &limit) == 0)
        rights.lowest_allowed =
            limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= rlim_t(kNiceLimitBase * 2)
                ? kHighestPriorityNice
                : kNiceLimitBase - int(limit.rlim_cur);
    rights.capable = holds_cap_sys_nice();
    return rights;
}

QString priority_refusal(int priority_class, const NiceRights& rights) {
    const int target = nice_for_class(priority_class);
    // Raising nice is always allowed; otherwise the capability or the limit must reach the target.
    // Example: at nice 19 with soft limit 0, normal's target 0 is below 19 and below 20, so it is
    // refused.
    if (target >= rights.nice || rights.capable || target >= rights.lowest_allowed)
        return {};
    return QStringLiteral("優先度を「%1」にするには、優先度を上げる権限が必要です（CAP_SYS_NICE、"
                          "または /etc/security/limits.conf などで nice %2 までの許可）。")
        .arg(class_caption(priority_class))
        .arg(target);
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
        // A name that parses to 0 is skipped, since 0 would mean the calling thread; ESRCH means
        // the thread has ended.
        if (id != 0 && setpriority(PRIO_PROCESS, id, nice) != 0 && errno != ESRCH)
            qCWarning(lcPriority) << "thread" << id
                                  << "keeps its priority:" << std::strerror(errno);
    }
    return true;
}

bool set_normal_priority() {
    return set_priority_class(kNormalPriorityClass);
}

PriorityChoice::PriorityChoice(OptionState& options, NicePort& process)
    : options_(options), process_(process) {}

void PriorityChoice::apply_saved() {
    if (options_.priority_class == kNormalPriorityClass)
        return;
    // The refusal is checked first so a class known to be refused is never tried; any failure puts
    // the record back to normal.
    if (!priority_refusal(options_.priority_class, process_.rights()).isEmpty() ||
        !process_.set_class(options_.priority_class)) {
        qCInfo(lcPriority) << "the saved priority class" << options_.priority_class
                           << "is refused: normal priority";
        options_.priority_class = kNormalPriorityClass;
    }
}

PriorityChoice::Offer PriorityChoice::offer(int priority_class) const {
    const QString refusal = priority_refusal(priority_class, process_.rights());
    // Normal can always be had from the next start.
    if (priority_class == kNormalPriorityClass)
        return {true,
                refusal.isEmpty() ? QString() : refusal + u"\r\n選ぶと、" + kNormalFromNextStart};
    // Any other class is offered only when nothing refuses it, and the refusal becomes its
    // tooltip.
    return {refusal.isEmpty(), refusal};
}

PriorityChoice::Outcome PriorityChoice::choose(int priority_class) {
    const QString refusal = priority_refusal(priority_class, process_.rights());
    if (refusal.isEmpty() && process_.set_class(priority_class)) {
        options_.priority_class = priority_class;
        return {};
    }
    // Normal is stored even when refused, so the next start begins there; the message says whether
    // the rights or the system call refused.
    if (priority_class == kNormalPriorityClass) {
        options_.priority_class = priority_class;
        return {Result::FromNextStart,
                (refusal.isEmpty()
                     ? QStringLiteral("優先度を上げることをシステムに拒否されました。")
                     : refusal) +
                    u"\r\n" + kNormalFromNextStart};
    }
    return {Result::Refused,
            refusal.isEmpty()
                ? QStringLiteral("優先度を「%1」にすることをシステムに拒否されました。")
                      .arg(class_caption(priority_class))
                : refusal};
}

} // namespace qub
