#pragma once

#include <memory>

namespace qub::test {

// Watches the test program from a thread of its own. When it is still running a little before
// CTest would kill it (QUB_TEST_TIMEOUT seconds, as CTest is told), it writes the running test's
// name and every thread's stack (from gdb) to stderr and aborts, so that a hang that happens
// once in many runs leaves its cause in the log instead of a bare timeout.
class HangReport {
public:
    HangReport();
    ~HangReport();
    HangReport(const HangReport&) = delete;
    HangReport& operator=(const HangReport&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

} // namespace qub::test
