#pragma once

#include "skin/skin_file.h"

#include <QHash>
#include <QPoint>
#include <vector>

namespace qub {

class FaceAnimator;
class RandomSource;
class SpeechWriter;

// The clickable areas over the character (1 to N) and what a touch does: pick
// a line at random, never the previous pick when the area has enough lines, then change the
// face and say the line.
class TouchAreas {
public:
    static constexpr int kLeftButton = 1;

    TouchAreas(RandomSource& random, FaceAnimator& face, SpeechWriter& speech);

    // The reset of a skin load: the areas go; their lines stay stored until a skin replaces
    // them, so an area without lines of its own may say an older skin's line.
    void clear() { areas_.clear(); }
    // "#touch": areas 1 to N and their lines.
    void set_areas(const TouchDirective& touch);

    int count() const { return static_cast<int>(areas_.size()); }
    const TouchArea& area(int number) const { return areas_[static_cast<std::size_t>(number - 1)]; }
    // The area that takes a click at a point: the last created one that holds it; 0 for none.
    int area_at(QPoint point) const;

    // Mouse handlers: a press on any area (1 left, 2 right, 4 middle), then the click or
    // double click of area i (1 to count).
    void mouse_down(int button);
    void click(int area);
    void double_click(int area);

    // Draws the next line for area i; it becomes the last choice, whatever the area.
    int pick(int area, bool double_click);
    int last_choice() const { return last_choice_; }

private:
    struct Line {
        QString text;
        QString face;
    };
    static int key(int area, int line) { return area * 100 + line; }
    void touch(int area, bool double_click);

    RandomSource& random_;
    FaceAnimator& face_;
    SpeechWriter& speech_;
    std::vector<TouchArea> areas_;
    QHash<int, Line> lines_; // by key(area, line number)
    int button_ = 0;         // the button of the last press on an area
    int last_choice_ = 0;
};

} // namespace qub
