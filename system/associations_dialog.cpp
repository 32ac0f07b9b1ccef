/*
 * Shows twelve check boxes, one per association box, and keeps them in step with the association
 * flags held in OptionState. Each toggle checks whether any box now differs from its flag, and
 * enables 決定 only then. apply passes only the differing boxes to an XdgAssociations layer,
 * registering the checked ones and removing the cleared ones. It then copies every box into the
 * flags and closes. close_dialog resets every box from the flags with its signals blocked, so
 * boxes and flags agree whenever the window is hidden. Opening disables the options dialog and
 * closing enables it again.
 */
#include "system/associations_dialog.h"

#include "common/paths.h"
#include "system/desktop_entry.h"
#include "system/xdg_associations.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qub {

AssociationsDialog::AssociationsDialog(OptionState& options, const FilePlaces& places,
                                       QWidget* options_dialog)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), options_(options),
      places_(places), options_dialog_(options_dialog) {
    setObjectName(QStringLiteral("AssociationsDialog"));
    setWindowTitle(QStringLiteral("関連付け"));
    // A parentless tool window; with WA_QuitOnClose off, hiding it never counts towards ending the
    // program.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* media = new QGroupBox(QStringLiteral("メディアファイル"), this);
    auto* own = new QGroupBox(QStringLiteral("QUBmpシステムファイル/その他"), this);
    auto* media_layout = new QVBoxLayout(media);
    auto* own_layout = new QVBoxLayout(own);
    // Boxes 0..8 go in the media group as media_type(0)..media_type(8), and boxes 9..11 in the
    // other group as own_type(0)..own_type(2). The loop index therefore stays the table's box
    // number.
    for (int i = 0; i < kAssociationBoxes; ++i) {
        const bool is_media = i < kMediaAssociationBoxes;
        auto* check = new QCheckBox(QString::fromUtf16(kAssociationCaptions[std::size_t(i)]),
                                    is_media ? media : own);
        check->setObjectName(is_media
                                 ? QStringLiteral("media_type(%1)").arg(i)
                                 : QStringLiteral("own_type(%1)").arg(i - kMediaAssociationBoxes));
        (is_media ? media_layout : own_layout)->addWidget(check);
        boxes_[std::size_t(i)] = check;
        // toggled also fires on a programmatic setChecked, which is why set_box runs this handler
        // and close_dialog blocks signals.
        connect(check, &QCheckBox::toggled, this, &AssociationsDialog::box_clicked);
    }
    apply_button_ = new QPushButton(QStringLiteral("決定"), this);
    apply_button_->setObjectName(QStringLiteral("apply"));
    apply_button_->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply_button_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(media);
    layout->addWidget(own);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    connect(apply_button_, &QPushButton::clicked, this, &AssociationsDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &AssociationsDialog::close_dialog);
}

// Splits a box index over the two flag arrays: 0..8 read media_associations[index], 9..11 read
// system_associations[index - 9]. For example, box 10 reads system_associations[1].
bool AssociationsDialog::flag(int index) const {
    return index < kMediaAssociationBoxes
               ? options_.media_associations[std::size_t(index)]
               : options_.system_associations[std::size_t(index - kMediaAssociationBoxes)];
}

bool AssociationsDialog::box(int index) const {
    return boxes_.at(std::size_t(index))->isChecked();
}

void AssociationsDialog::set_box(int index, bool on) {
    boxes_.at(std::size_t(index))->setChecked(on);
}

bool AssociationsDialog::apply_enabled() const {
    return apply_button_->isEnabled();
}

void AssociationsDialog::box_clicked() {
    // While the options are loading, the flags are still being filled, so the button is left as it
    // is.
    if (options_.association_loading)
        return;
    bool differs = false;
    for (int i = 0; i < kAssociationBoxes; ++i)
        differs = differs || box(i) != flag(i);
    apply_button_->setEnabled(differs);
}

void AssociationsDialog::open_dialog() {
    if (options_dialog_)
        options_dialog_->setEnabled(false);
    show();
    raise();
    activateWindow();
}

void AssociationsDialog::apply() {
    XdgAssociations layer(user_xdg_folders(), places_.program_file(QStringLiteral("QUBmp")),
                          places_.program_file(QString::fromUtf16(kProgramIconFile)));
    for (int i = 0; i < kAssociationBoxes; ++i) {
        // Only boxes whose state differs from their flag touch the user's folders; unchanged boxes
        // are skipped whether they are checked or not.
        if (box(i) == flag(i))
            continue;
        if (box(i))
            layer.specify(i);
        else
            layer.unspecify(i);
    }
    // The flags are written only after every layer call, so the comparisons in the loop above
    // still see the old flags.
    for (int i = 0; i < kAssociationBoxes; ++i) {
        if (i < kMediaAssociationBoxes)
            options_.media_associations[std::size_t(i)] = box(i);
        else
            options_.system_associations[std::size_t(i - kMediaAssociationBoxes)] = box(i);
    }
    apply_button_->setEnabled(false);
    close_dialog();
}

void AssociationsDialog::close_dialog() {
    for (int i = 0; i < kAssociationBoxes; ++i) {
        // The blocker keeps each reset from running box_clicked.
        const QSignalBlocker blocker(boxes_[std::size_t(i)]);
        boxes_[std::size_t(i)]->setChecked(flag(i));
    }
    apply_button_->setEnabled(false);
    hide();
    if (options_dialog_) {
        options_dialog_->setEnabled(true);
        options_dialog_->activateWindow();
        options_dialog_->setFocus();
    }
}

// The close is always ignored, so the widget is only ever hidden, through close_dialog, which also
// enables the options dialog again. isVisible keeps a close event on a window that is already
// hidden from doing anything.
void AssociationsDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (isVisible())
        close_dialog();
}

} // namespace qub
