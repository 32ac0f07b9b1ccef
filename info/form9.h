#pragma once

#include "info/karaoke.h"

#include <QPixmap>
#include <QWidget>
#include <array>

class QLabel;

namespace qub {

// A picture box that keeps what is drawn on it (the lyrics box and its overlay).
class KeptPicture : public QWidget {
public:
    KeptPicture(QWidget* parent, const QString& name, QSize size);
    QPixmap& canvas() { return canvas_; }
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap canvas_;
};

// The lyrics window "歌詞/カラオケWindow": the lyrics box `Picture1` with its green overlay
// `Picture2`, the title strip `Picture3` with title and artist labels and their shadows, and
// the two background pictures of the short and tall layouts. Dragging moves it; a right press
// asks for its pop-up menu.
class Form9 : public QWidget, public LyricsView {
    Q_OBJECT
public:
    explicit Form9(QWidget* parent = nullptr);

    void set_tall_layout(bool tall) override;
    void show_window(bool topmost) override;
    void hide_window() override;
    void restore_window() override;
    void clear_box() override;
    void draw_row(int row, const QString& text, const QColor& colour) override;
    int box_inner_width() const override;
    void clear_overlay() override;
    void set_overlay_width(int width) override;
    void draw_overlay(const QString& text) override;
    void set_overlay_shown(bool shown) override;
    int text_width(const QString& text) const override;
    void set_title(const QString& text) override;
    void set_artist(const QString& text) override;
    void set_title_x(int x) override;
    void set_artist_x(int x) override;
    int title_width() const override;
    int artist_width() const override;
    int strip_inner_width() const override;

    bool tall() const { return tall_; }
    QWidget* lyrics_box() const { return box_; }
    QWidget* overlay() const { return overlay_; }
    QWidget* title_strip() const { return strip_; }
    QLabel* title_label() const { return title_; }
    QLabel* artist_label() const { return artist_; }

    static constexpr int kWidth = 569;
    static constexpr int kShortHeight = 58;
    static constexpr int kTallHeight = 91;

Q_SIGNALS:
    void menu_requested(const QPoint& global_position);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draw_text(KeptPicture& picture, QPoint at, const QString& text, const QColor& colour);

    KeptPicture* box_ = nullptr;     // Picture1
    KeptPicture* overlay_ = nullptr; // Picture2
    QWidget* strip_ = nullptr;       // Picture3
    QLabel* title_ = nullptr;        // Label3
    QLabel* title_shadow_ = nullptr; // Label6
    QLabel* artist_ = nullptr;       // Label4
    QLabel* artist_shadow_ = nullptr;// Label5
    std::array<QPixmap, 2> backgrounds_; // Picture4(0), Picture4(1)
    QFont lyrics_font_;
    bool tall_ = false;
    struct RowDrawing {
        QString text;
        QColor colour;
        bool drawn = false;
    };
    std::array<RowDrawing, 2> rows_; // what each row last got, to skip drawing it again
    QString overlay_text_;
    bool overlay_drawn_ = false;
    QPoint drag_offset_;
};

} // namespace qub
