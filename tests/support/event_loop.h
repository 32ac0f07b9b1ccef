#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace qub::test {

// Lets events run (when an application object exists) until done() holds or timeout_ms of real
// time have passed; returns done()'s last answer.
bool wait_for(const std::function<bool()>& done, int timeout_ms = 15000);

// Lets events run for ms of real time.
void let_run(int ms);

// Hands the application's modal window to act as soon as one is shown (checked every 5 ms from
// the event loop, which the modal window's own loop keeps running); act answers whether it took
// it, and is asked again for later modal windows until it does.
void when_modal_shown(std::function<bool(QWidget*)> act);

// Runs act on the modal dialog of type Dialog as soon as it is shown.
template <typename Dialog> void when_shown(std::function<void(Dialog*)> act) {
    when_modal_shown([act](QWidget* window) {
        auto* dialog = qobject_cast<Dialog*>(window);
        if (dialog)
            act(dialog);
        return dialog != nullptr;
    });
}

// Runs a program (an X tool) while events keep running, so that the program under test sees
// what it does as it happens; its standard output once it has ended, or after timeout_ms.
QString run_with_events(const QString& program, const QStringList& args, int timeout_ms = 30000);

} // namespace qub::test
