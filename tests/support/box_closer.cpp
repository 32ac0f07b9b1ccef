/*
 * A 20 ms timer checks the top-level widgets, so it also fires inside a box's own event loop. Each
 * visible widget named MessageBox goes to on_box_, is recorded in said and is then hidden.
 */
#include "tests/support/box_closer.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace qub::test {

BoxCloser::BoxCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { close_shown(); });
    timer_.start(20);
}

void BoxCloser::close_shown() {
    if (closing_)
        return; // on_box lets events run
    closing_ = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != u"MessageBox" || !w->isVisible())
            continue;
        if (on_box_)
            on_box_(w);
        const auto* text = w->findChild<QLabel*>(QStringLiteral("text"));
        // A box with no child label named text is recorded as "|title".
        said << (text ? text->text() : QString()) + u"|" + w->windowTitle();
        w->hide();
    }
    closing_ = false;
}

} // namespace qub::test
