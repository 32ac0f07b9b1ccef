#pragma once

#include "info/karaoke.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <array>

class QLabel;

namespace qub {

// The lyrics box: a picture that keeps what is drawn on it, with the green overlay over its first
// row, shown from the left edge to the overlay's width. The overlay is
// painted by the box itself, so a wipe that moves by a few pixels repaints only those pixels.
class LyricsBox : public QWidget {
public:
    LyricsBox(QWidget* parent, QSize size, int overlay_height);
    QPixmap& canvas() { return canvas_; }
    QPixmap& overlay() { return overlay_; }
    void clear_canvas();
    void clear_overlay();
    int overlay_width() const { return overlay_width_; }
    void set_overlay_width(int width);
    void set_overlay_shown(bool shown);
    bool overlay_shown() const { return overlay_shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap canvas_;
    QPixmap overlay_;
    int overlay_width_ = 1;
    bool overlay_shown_ = true;
};

// The lyrics window "歌詞/カラオケWindow": the lyrics box with its green overlay, the title strip
// with title and artist labels and their shadows, and
// the two background pictures of the short and tall layouts. Dragging moves it; a right press
// asks for its pop-up menu.
class LyricsWindow : public QWidget, public LyricsView {
    Q_OBJECT
public:
    explicit LyricsWindow(QWidget* parent = nullptr);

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
    LyricsBox* lyrics_box() const { return box_; }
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
    void draw_text(QPixmap& picture, QPoint at, const QString& text, const QColor& colour);

    LyricsBox* box_ = nullptr;
    QWidget* strip_ = nullptr; // the title strip
    QLabel* title_ = nullptr;
    QLabel* title_shadow_ = nullptr;
    QLabel* artist_ = nullptr;
    QLabel* artist_shadow_ = nullptr;
    std::array<QPixmap, 2> backgrounds_; // short and tall
    QFont lyrics_font_;
    mutable QHash<QString, int> widths_; // text widths in the lyrics font, as measured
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
