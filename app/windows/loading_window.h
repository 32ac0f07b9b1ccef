#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace qub {

// The loading window: a small black window that collects the skin loader's report lines (the
// splash log) while the main window is hidden. When the load failed mark is set, a left click
// on it ends the program. It also owns the program's pop-up menus.
class LoadingWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoadingWindow(QWidget* parent = nullptr);

    // Appends a line to the splash log (old text, CR LF, new line); the newest lines stay visible.
    void append_log(const QString& line);
    QString log_text() const { return log_; }
    // Back to "Now Loading..." in white, as a new load begins.
    void reset_log();
    void set_log_red(bool red);

    // The load failed mark: "1" once the default skin cannot be used.
    void set_load_failed(bool failed);
    bool load_failed() const;

    // Size and place in pixels for the given twips per pixel.
    void place(double twips_per_pixel);

Q_SIGNALS:
    // A left click while the load failed mark is set: the program must end.
    void end_requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void keep_newest_visible();
    bool click_ends(QMouseEvent* event);

    QLabel* splash_log_;
    QLabel* failed_mark_; // hidden
    QString log_;
};

} // namespace qub
