#include "system/process_priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child process, so the test run keeps its own priority: from a raised nice value the
// call either reaches normal or says it could not.
TEST(ProcessPriority, BackToNormalOrReportsTheRefusal) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setpriority(PRIO_PROCESS, 0, 5) != 0)
            _exit(10);
        const bool done = qub::set_normal_priority();
        errno = 0;
        const int now = getpriority(PRIO_PROCESS, 0);
        _exit(done == (now == 0) && (done || now == 5) ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
