#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QPushButton;

namespace qub {

// "ポップアップ5" under the options dialog's button "優先度：通常": choosing an entry gives the
// process its priority class; the entry is checked and the button reads "優先度：" and the
// entry's caption. When the system refuses, the previous choice stays checked and the refused
// entry's tooltip says why. The choice is not saved.
class PriorityMenu : public QObject {
    Q_OBJECT
public:
    // The menu's first three items are "高い", "通常", "低い"; set_class gives the process a
    // priority class and says whether the system agreed.
    PriorityMenu(QMenu* menu, QPushButton* button, std::function<bool(int)> set_class);

    void choose(int index);
    int chosen() const { return chosen_; }

private:
    QList<QAction*> entries_;
    QPushButton* button_;
    std::function<bool(int)> set_class_;
    int chosen_ = 1;
};

} // namespace qub
