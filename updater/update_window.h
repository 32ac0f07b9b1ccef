#pragma once

#include "updater/update_flow.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace upd {

// The updater's window: the status line Label1, the log Text1 and the buttons "開始",
// "QUBmp起動" and "終了". It cannot be closed while an update runs ("QUBmp起動" is disabled
// then). Closing it starts the player through start_program, unless "終了" closed it.
class UpdateWindow : public QWidget, private FlowView {
    Q_OBJECT
public:
    UpdateWindow(const QString& program_folder, const UpdateConfig& config,
                 std::function<void(const QString& program)> start_program);

    UpdateFlow& flow() { return flow_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void set_status(const QString& text) override;
    void clear_log() override;
    void append_log(const QString& line) override;
    void start_clicked();
    void flow_finished(Outcome outcome);
    void set_buttons_enabled(bool on);
    void show_message(const OutcomeMessage& message);

    QString player_;
    std::function<void(const QString&)> start_program_;
    QLabel* status_;
    QPlainTextEdit* log_;
    QPushButton* start_;
    QPushButton* player_button_;
    QPushButton* exit_;
    UpdateFlow flow_;
    bool exit_mark_ = false;
    bool closed_ = false;
};

} // namespace upd
