/*
 * Runs the updater's flow without a window. A console view prints each log line to standard output
 * and ignores status changes and log clearing. A local event loop runs until the flow reports its
 * outcome, and that outcome becomes a closing message and an exit status.
 */
#include "updater/batch_run.h"

#include <QEventLoop>
#include <cstdio>

namespace upd {

namespace {
// Turns CR LF into LF and ends each message with its own newline. Flushing at once keeps the order
// of lines between standard output and standard error.
void print(std::FILE* stream, QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

class ConsoleView : public FlowView {
public:
    void set_status(const QString&) override {}
    void clear_log() override {}
    void append_log(const QString& line) override { print(stdout, line); }
};
} // namespace

int exit_status(Outcome outcome) {
    switch (outcome) {
    case Outcome::UpToDate:
    case Outcome::Updated:
        return 0;
    case Outcome::PartlyUpdated:
        return 1;
    case Outcome::NoServer:
    case Outcome::Aborted:
    case Outcome::NotGenuine:
    case Outcome::NoSpace:
        break;
    }
    return 2;
}

int run_batch(const QString& program_folder, const UpdateConfig& config) {
    ConsoleView view;
    UpdateFlow flow(program_folder, config, view);
    QEventLoop loop;
    // Stays Aborted, and so exits with 2, when the flow stops before start returns, because the
    // loop is not run then.
    Outcome result = Outcome::Aborted;
    QObject::connect(&flow, &UpdateFlow::finished, &loop, [&](Outcome outcome) {
        result = outcome;
        loop.quit();
    });
    flow.start();
    if (flow.running())
        loop.exec();
    const OutcomeMessage message = outcome_message(result);
    print(message.warning ? stderr : stdout, message.text);
    return exit_status(result);
}

} // namespace upd
