#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace qub::test {

// Lets events run (when an application object exists) until done() holds or timeout_ms of real
// time have passed; returns done()'s last answer.
bool wait_for(const std::function<bool()>& done, int timeout_ms = 15000);

// Lets events run for ms of real time.
void let_run(int ms);

// Runs a program (an X tool) while events keep running, so that the program under test sees
// what it does as it happens; its standard output once it has ended, or after timeout_ms.
QString run_with_events(const QString& program, const QStringList& args, int timeout_ms = 30000);

} // namespace qub::test
