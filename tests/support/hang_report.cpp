#include "tests/support/hang_report.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace qub::test {

namespace {
// Time left for the report before CTest's own kill.
constexpr int kReportSeconds = 25;

std::string running_test() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? std::string(test->test_suite_name()) + "." + test->name() : "(between tests)";
}

void report(int after_seconds) {
    std::fprintf(stderr, "\n*** still running after %d s, in %s; the stacks of its threads:\n",
                 after_seconds, running_test().c_str());
    std::fflush(stderr);
    // gdb is started with this program's own number only; its output goes to our stderr.
    const std::string command =
        "timeout 20 gdb -nx -batch -p " + std::to_string(::getpid()) +
        " -ex 'set print frame-arguments presence' -ex 'thread apply all bt' 1>&2 </dev/null";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "*** (gdb could not take the stacks)\n");
}
} // namespace

struct HangReport::Watch {
    std::mutex mutex;
    std::condition_variable done;
    bool ended = false;
    std::thread thread;
};

HangReport::HangReport() {
    const char* limit = std::getenv("QUB_TEST_TIMEOUT");
    const int seconds = limit ? std::atoi(limit) - kReportSeconds : 0;
    if (seconds <= 0)
        return;
    // Lets a debugger that is not this program's parent look at it where ptrace is restricted.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    watch_ = std::make_unique<Watch>();
    watch_->thread = std::thread([watch = watch_.get(), seconds] {
        std::unique_lock lock(watch->mutex);
        if (watch->done.wait_for(lock, std::chrono::seconds(seconds),
                                 [watch] { return watch->ended; }))
            return;
        report(seconds);
        std::abort();
    });
}

HangReport::~HangReport() {
    if (!watch_)
        return;
    {
        const std::lock_guard lock(watch_->mutex);
        watch_->ended = true;
    }
    watch_->done.notify_all();
    watch_->thread.join();
}

} // namespace qub::test
