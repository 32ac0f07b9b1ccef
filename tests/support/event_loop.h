#pragma once

#include <functional>

namespace qub::test {

// Lets events run (when an application object exists) until done() holds or timeout_ms of real
// time have passed; returns done()'s last answer.
bool wait_for(const std::function<bool()>& done, int timeout_ms = 15000);

// Lets events run for ms of real time.
void let_run(int ms);

} // namespace qub::test
