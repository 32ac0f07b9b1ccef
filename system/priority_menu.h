#pragma once

#include <QObject>

class QAction;
class QMenu;
class QPushButton;

namespace qub {

class MessageBoxes;
class PriorityChoice;

// "ポップアップ5" under the options dialog's button "優先度：通常", over the priority choice:
// the chosen entry is checked and the button reads "優先度：" and its caption. An entry the
// system would refuse is disabled, its tooltip saying why; "通常" when it can only come at the
// next start says so in its tooltip; a choice that is refused or only taken for the next start
// is explained in a message box.
class PriorityMenu : public QObject {
    Q_OBJECT
public:
    // The menu's first three items are "高い", "通常", "低い".
    PriorityMenu(QMenu* menu, QPushButton* button, PriorityChoice& choice, MessageBoxes& boxes);

    void choose(int index);
    // The check and the button follow the choice; the entries say what can be had now.
    void show_choice();

private:
    QList<QAction*> entries_;
    QPushButton* button_;
    PriorityChoice& choice_;
    MessageBoxes& boxes_;
};

} // namespace qub
