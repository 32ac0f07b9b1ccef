/*
 * Builds the fixed-size updater dialog and serves as the FlowView that UpdateFlow writes status
 * and log lines into. "開始" disables all buttons and starts the flow. The flow's finished signal
 * shows a message, then either closes the window or returns it to idle. closeEvent refuses to
 * close while the "QUBmp起動" button is disabled, and starts the program at most once unless "終了"
 * was used.
 */
#include "updater/update_window.h"

#include "updater/text_file.h"
#include "updater/version_text.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>

namespace upd {

namespace {
// The greeting and messages use CRLF; converting to LF keeps the text boxes from showing stray
// line breaks.
QString shown(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The window's size was given in twips (1/1440 inch).
int pixels(int twips, int dpi) {
    // At 96 dpi, 5295 twips give 5295*96/1440 = 353 pixels.
    return twips * dpi / 1440;
}
} // namespace

UpdateWindow::UpdateWindow(const QString& program_folder, const UpdateConfig& config,
                           std::function<void(const QString& program)> start_program)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      player_(program_folder + path_separator(program_folder) + QStringLiteral("QUBmp")),
      start_program_(std::move(start_program)), status_(new QLabel(QStringLiteral("待機..."))),
      log_(new QPlainTextEdit), start_(new QPushButton(QStringLiteral("開始"))),
      player_button_(new QPushButton(QStringLiteral("QUBmp起動"))),
      exit_(new QPushButton(QStringLiteral("終了"))), flow_(program_folder, config, *this) {
    setObjectName(QStringLiteral("update"));
    setWindowTitle(QStringLiteral("Q,U,B, DovazIzadur ネットワーク更新"));
    status_->setObjectName(QStringLiteral("Label1"));
    status_->setFrameStyle(QFrame::Box | QFrame::Plain);
    log_->setObjectName(QStringLiteral("Text1"));
    log_->setReadOnly(true);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_->setPlainText(shown(greeting()));
    start_->setObjectName(QStringLiteral("start"));
    player_button_->setObjectName(QStringLiteral("start_player"));
    exit_->setObjectName(QStringLiteral("exit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("状態：")), 0, 0);
    grid->addWidget(status_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("ログ：")), 1, 0, Qt::AlignTop);
    grid->addWidget(log_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {start_, player_button_, exit_})
        buttons->addWidget(button);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // At 96 dpi this gives 353 by 145 pixels.
    setFixedSize(pixels(5295, logicalDpiX()), pixels(2175, logicalDpiY()));
    // With no primary screen, the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(start_, &QPushButton::clicked, this, &UpdateWindow::start_clicked);
    // Closing through this button starts the program, because exit_mark_ is still false.
    connect(player_button_, &QPushButton::clicked, this, &QWidget::close);
    connect(exit_, &QPushButton::clicked, this, [this] {
        // The mark must be set before close(), so that closeEvent skips starting the program.
        exit_mark_ = true;
        close();
    });
    connect(&flow_, &UpdateFlow::finished, this, &UpdateWindow::flow_finished);
}

void UpdateWindow::set_status(const QString& text) {
    status_->setText(text);
}

void UpdateWindow::clear_log() {
    log_->clear();
}

void UpdateWindow::append_log(const QString& line) {
    log_->appendPlainText(line);
    // The caret goes to the start of the line just written, which scrolls the box to it.
    QTextCursor caret(log_->document()->lastBlock());
    caret.movePosition(QTextCursor::StartOfBlock);
    log_->setTextCursor(caret);
    log_->ensureCursorVisible();
}

void UpdateWindow::set_buttons_enabled(bool on) {
    for (QPushButton* button : {start_, player_button_, exit_})
        button->setEnabled(on);
}

void UpdateWindow::start_clicked() {
    // Disabling the "QUBmp起動" button is also what makes closeEvent refuse to close during the
    // update.
    set_buttons_enabled(false);
    flow_.start();
}

void UpdateWindow::show_message(const OutcomeMessage& message) {
    QMessageBox box(message.warning ? QMessageBox::Warning : QMessageBox::Information,
                    message.title, shown(message.text), QMessageBox::Ok, this);
    // exec() is modal, so the code below runs only after OK is pressed.
    box.exec();
}

void UpdateWindow::flow_finished(Outcome outcome) {
    show_message(outcome_message(outcome));
    // These outcomes end the session. The button is re-enabled first, because closeEvent ignores
    // any close while it is disabled; close() then starts the program.
    if (outcome == Outcome::Aborted || outcome == Outcome::NotGenuine ||
        outcome == Outcome::NoSpace) {
        player_button_->setEnabled(true);
        close();
        return;
    }
    // Any other outcome returns to idle, so the update can be run again.
    set_status(QStringLiteral("待機..."));
    set_buttons_enabled(true);
}

void UpdateWindow::closeEvent(QCloseEvent* event) {
    if (!player_button_->isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    // Guards against a second close event, so start_program_ runs at most once.
    if (closed_)
        return;
    closed_ = true;
    if (!exit_mark_)
        start_program_(player_);
}

} // namespace upd
