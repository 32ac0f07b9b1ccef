/*
 * Shows twelve association boxes and keeps them in step with the integer association flags in
 * OptionState, where any non-zero flag counts as checked. Each toggle enables 決定 only while some
 * box differs from its flag. apply sends only the differing boxes to an XdgAssociations layer,
 * registering the checked ones and removing the cleared ones. It then writes 1 or 0 into every
 * flag and closes. close_dialog resets the boxes from the flags with signals blocked, hides the
 * window, and enables the options dialog that open_dialog disabled.
 */
#include "system/form11.h"

#include "common/paths.h"
#include "system/xdg_associations.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qub {

Form11::Form11(OptionState& options, const FilePlaces& places, QWidget* options_dialog)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), options_(options),
      places_(places), options_dialog_(options_dialog) {
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("関連付け"));
    // With WA_QuitOnClose off, hiding this window never counts towards ending the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* media = new QGroupBox(QStringLiteral("メディアファイル"), this);
    auto* own = new QGroupBox(QStringLiteral("QUBmpシステムファイル/その他"), this);
    auto* media_layout = new QVBoxLayout(media);
    auto* own_layout = new QVBoxLayout(own);
    // Boxes 0..8 go in the media group as Check1(0)..Check1(8), and boxes 9..11 in the other group
    // as Check2(0)..Check2(2).
    for (int i = 0; i < kAssociationBoxes; ++i) {
        const bool is_media = i < kMediaAssociationBoxes;
        auto* check = new QCheckBox(QString::fromUtf16(kAssociationCaptions[std::size_t(i)]),
                                    is_media ? media : own);
        check->setObjectName(is_media
                                 ? QStringLiteral("Check1(%1)").arg(i)
                                 : QStringLiteral("Check2(%1)").arg(i - kMediaAssociationBoxes));
        (is_media ? media_layout : own_layout)->addWidget(check);
        boxes_[std::size_t(i)] = check;
        // toggled also fires on a programmatic setChecked, so set_box runs this handler and
        // close_dialog blocks it.
        connect(check, &QCheckBox::toggled, this, &Form11::box_clicked);
    }
    command1_ = new QPushButton(QStringLiteral("決定"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setEnabled(false);
    auto* command2 = new QPushButton(QStringLiteral("キャンセル"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(command1_);
    buttons->addWidget(command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(media);
    layout->addWidget(own);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    connect(command1_, &QPushButton::clicked, this, &Form11::apply);
    connect(command2, &QPushButton::clicked, this, &Form11::close_dialog);
}

// Box 0..8 reads media_association_flags[index], and box 9..11 reads
// system_association_flags[index - 9]; for example, box 11 reads system_association_flags[2].
int Form11::flag(int index) const {
    return index < kMediaAssociationBoxes
               ? options_.media_association_flags[std::size_t(index)]
               : options_.system_association_flags[std::size_t(index - kMediaAssociationBoxes)];
}

bool Form11::box(int index) const {
    return boxes_.at(std::size_t(index))->isChecked();
}

void Form11::set_box(int index, bool on) {
    boxes_.at(std::size_t(index))->setChecked(on);
}

bool Form11::apply_enabled() const {
    return command1_->isEnabled();
}

void Form11::box_clicked() {
    // While the options are loading, the button state is left untouched.
    if (options_.association_loading)
        return;
    bool differs = false;
    for (int i = 0; i < kAssociationBoxes; ++i)
        differs = differs || box(i) != (flag(i) != 0);
    command1_->setEnabled(differs);
}

void Form11::open_dialog() {
    if (options_dialog_)
        options_dialog_->setEnabled(false);
    show();
    raise();
    activateWindow();
}

void Form11::apply() {
    XdgAssociations layer(user_xdg_folders(), places_.program_file(QStringLiteral("QUBmp")));
    for (int i = 0; i < kAssociationBoxes; ++i) {
        // Unchanged boxes are skipped, so only changed associations are written or removed.
        if (box(i) == (flag(i) != 0))
            continue;
        if (box(i))
            layer.specify(i);
        else
            layer.unspecify(i);
    }
    for (int i = 0; i < kAssociationBoxes; ++i) {
        // Every flag is rewritten as 1 or 0, after the layer calls above have compared against the
        // old values.
        const int value = box(i) ? 1 : 0;
        if (i < kMediaAssociationBoxes)
            options_.media_association_flags[std::size_t(i)] = value;
        else
            options_.system_association_flags[std::size_t(i - kMediaAssociationBoxes)] = value;
    }
    command1_->setEnabled(false);
    close_dialog();
}

void Form11::close_dialog() {
    for (int i = 0; i < kAssociationBoxes; ++i) {
        // The blocker keeps each reset from running box_clicked.
        const QSignalBlocker blocker(boxes_[std::size_t(i)]);
        boxes_[std::size_t(i)]->setChecked(flag(i) != 0);
    }
    command1_->setEnabled(false);
    hide();
    if (options_dialog_) {
        options_dialog_->setEnabled(true);
        options_dialog_->activateWindow();
        options_dialog_->setFocus();
    }
}

void Form11::closeEvent(QCloseEvent* event) {
    // The close is always ignored, so the window is only hidden through close_dialog, and only
    // when it is visible.
    event->ignore();
    if (isVisible())
        close_dialog();
}

} // namespace qub
