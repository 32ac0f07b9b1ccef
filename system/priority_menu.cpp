/*
 * Ties the first three actions of a priority menu to a PriorityChoice and keeps the menu and its
 * button in step with it. Picking an entry calls choose, which asks the choice to apply the class,
 * redraws the entries and explains a refused or deferred result in a message box. show_choice also
 * runs whenever the menu is about to show, because the rights it reports can change between
 * openings.
 */
#include "system/priority_menu.h"

#include "common/dialogs.h"
#include "system/process_priority.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <array>

namespace qub {

namespace {
// Priority classes by item of the priority menu: high, normal, low.
constexpr std::array<int, 3> kPriorityClasses = {kHighPriorityClass, kNormalPriorityClass,
                                                 kIdlePriorityClass};
} // namespace

// Later menu items are left alone; the menu is the QObject parent, so this object is deleted with
// it.
PriorityMenu::PriorityMenu(QMenu* menu, QPushButton* button, PriorityChoice& choice,
                           MessageBoxes& boxes)
    : QObject(menu), entries_(menu->actions().mid(0, int(kPriorityClasses.size()))),
      button_(button), choice_(choice), boxes_(boxes) {
    menu->setToolTipsVisible(true);
    for (int i = 0; i < entries_.size(); ++i)
        connect(entries_[i], &QAction::triggered, this, [this, i] { choose(i); });
    // What the system allows changes with each choice, so it is asked as the menu opens.
    connect(menu, &QMenu::aboutToShow, this, &PriorityMenu::show_choice);
}

void PriorityMenu::choose(int index) {
    const PriorityChoice::Outcome outcome = choice_.choose(kPriorityClasses[std::size_t(index)]);
    show_choice();
    switch (outcome.result) {
    case PriorityChoice::Result::Applied:
        break;
    case PriorityChoice::Result::FromNextStart:
        boxes_.message_box(outcome.message, kStyleInformation, QStringLiteral("優先度"));
        break;
    case PriorityChoice::Result::Refused:
        boxes_.message_box(outcome.message, kStyleExclamation, QStringLiteral("優先度"));
        break;
    }
}

void PriorityMenu::show_choice() {
    const int chosen = choice_.chosen();
    for (std::size_t i = 0; i < kPriorityClasses.size(); ++i) {
        QAction* entry = entries_.at(int(i));
        const PriorityChoice::Offer offer = choice_.offer(kPriorityClasses[i]);
        entry->setChecked(kPriorityClasses[i] == chosen);
        // The chosen entry stays enabled even when the system would refuse it now, so the check
        // mark never sits on a greyed-out item.
        entry->setEnabled(offer.offered || kPriorityClasses[i] == chosen);
        entry->setToolTip(offer.note);
        if (kPriorityClasses[i] == chosen)
            button_->setText(u"優先度：" + entry->text());
    }
}

} // namespace qub
