#include "system/priority_menu.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <array>

namespace qub {

// Priority classes by item of the priority menu: high, normal, low.
constexpr std::array<int, 3> kPriorityClasses = {128, 32, 64};

PriorityMenu::PriorityMenu(QMenu* menu, QPushButton* button, std::function<bool(int)> set_class)
    : QObject(menu), entries_(menu->actions().mid(0, int(kPriorityClasses.size()))),
      button_(button), set_class_(std::move(set_class)) {
    menu->setToolTipsVisible(true);
    for (int i = 0; i < entries_.size(); ++i) {
        QAction* entry = entries_[i];
        entry->setEnabled(true);
        connect(entry, &QAction::triggered, this, [this, i] { choose(i); });
    }
}

void PriorityMenu::choose(int index) {
    QAction* entry = entries_.at(index);
    if (!set_class_(kPriorityClasses[std::size_t(index)])) {
        entry->setToolTip(
            QStringLiteral("「%1」への変更はシステムに拒否されました（権限がありません）。")
                .arg(entry->text()));
        entries_.at(chosen_)->setChecked(true);
        return;
    }
    chosen_ = index;
    entry->setToolTip(QString());
    entry->setChecked(true);
    button_->setText(u"優先度：" + entry->text());
}

} // namespace qub
