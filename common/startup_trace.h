#pragma once

class QCoreApplication;

namespace qub {

// Marks the end of a start-up step: logs the step with the milliseconds since the program was
// loaded (before main) under the category "qub.startup", which is off unless asked for, e.g.
// QT_LOGGING_RULES="qub.startup.info=true".
void startup_mark(const char* step);

// While the category is on, also marks the first exposure of each window (when it can first be
// painted on the screen).
void trace_window_exposures(QCoreApplication& app);

} // namespace qub
