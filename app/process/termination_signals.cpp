/*
 * Turns termination signals into a call on the event loop through a self-pipe. The signal handler
 * writes one byte to a nonblocking pipe. A QSocketNotifier on the read end fires in the context
 * object's thread, drains the pipe and calls the handler. The pipe is created once and shared by
 * every call, and each call adds another notifier.
 */
#include "app/process/termination_signals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace qub {

namespace {
int g_pipe[2] = {-1, -1};

void write_signal(int signal_number) {
    // The handler makes one write call and nothing else. The byte's value is never read back.
    const char byte = static_cast<char>(signal_number);
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
}
} // namespace

void on_termination_signal(QObject* context, std::function<void()> handler) {
    // The pipe is created only on the first call. If that fails, no notifier or signal action is
    // installed.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [handler = std::move(handler)] {
                         char drained[16];
                         // Reads until the nonblocking pipe is empty, so several signals arriving
                         // together give one handler call.
                         while (::read(g_pipe[0], drained, sizeof drained) > 0) {
                         }
                         handler();
                     });
    struct sigaction action = {};
    action.sa_handler = write_signal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume.
    action.sa_flags = SA_RESTART;
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal_number, &action, nullptr);
}

} // namespace qub
