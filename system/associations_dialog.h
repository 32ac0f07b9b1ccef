#pragma once

#include "common/player_state.h"
#include "system/association_table.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QPushButton;

namespace qub {

// The association dialog "関連付け": nine media boxes and three boxes of the player's own
// files. "決定" registers the boxes checked since the last apply and removes the ones cleared
// (through XdgAssociations, in the user's folders), then records the boxes in the association
// flags. Closing any other way puts the boxes back as the flags say. While it is open the
// options dialog is disabled.
class AssociationsDialog final : public QWidget {
    Q_OBJECT
public:
    AssociationsDialog(OptionState& options, const FilePlaces& places, QWidget* options_dialog);

    // "関連付け" of the options dialog.
    void open_dialog();
    // "決定".
    void apply();
    // "キャンセル", and the end of "決定".
    void close_dialog();

    bool box(int index) const;
    // Sets a box as a click would, running its handler.
    void set_box(int index, bool on);
    bool apply_enabled() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool flag(int index) const;
    void box_clicked();

    OptionState& options_;
    const FilePlaces& places_;
    QWidget* options_dialog_;
    std::array<QCheckBox*, kAssociationBoxes> boxes_{};
    QPushButton* apply_button_ = nullptr; // "決定"
};

} // namespace qub
